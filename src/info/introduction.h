// The five introduction pages on Chinese characters and stroke order.
#pragma once

void showIntroduction();
