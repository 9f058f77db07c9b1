// The technical notes: four pages of practical advice, each on a white screen with a centred
// heading and body lines 16 pixels apart. The first page shows a mouse ball with its dirty
// rollers.
#include "info/technical_notes.h"

#include <cstdint>
#include <span>

#include "input/keys.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {

// Nothing here wraps text, so the line breaks are made by hand. The y values are absolute: a step
// of 32 instead of 16, as from 188 to 220, leaves a blank line.
struct BodyLine {
    int16_t y;
    const char* text;
};

// A page's heading and its body text at a fixed left margin.
struct NotesText {
    const char* heading;
    int16_t headingY;
    int16_t margin;
    std::span<const BodyLine> lines;
};

// The text style is global state of the graphics library, so code that switches fonts calls this
// again before more body text follows.
void selectPageFont() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
}

// Writes in the current colour and font and clears nothing, so it can also add lines below a
// finished picture.
void drawBody(int16_t margin, std::span<const BodyLine> lines) {
    for (const BodyLine& line : lines) outTextBold(margin, line.y, line.text);
}

// Clears the screen and draws the heading, centred, and the body.
void drawNotesText(const NotesText& page) {
    // bar fills with the style in force, so that is set first. Its corners are inclusive, hence
    // 639 and 479.
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setcolor(BLACK);
    selectPageFont();
    // textwidth measures in the current font, so the page font must already be selected. A heading
    // 200 pixels wide starts at 320 - 100 = 220.
    outTextBold(320 - textwidth(page.heading) / 2, page.headingY, page.heading);
    drawBody(page.margin, page.lines);
}

// The text above the picture. With the picture's origin at y 210, its rollers reach from 214 to
// 336, between the last line here at 170 and the first of kMouseCareAfter at 361.
constexpr BodyLine kMouseCareBefore[] = {
    {42, "Sie werden mehr Freude an diesem Programm haben, wenn Sie Ihre"_cp},
    {58, "Maus sauber halten. Das Problem ist nicht, daß die Kugel der"_cp},
    {74, "Maus verschmutzt, wie es in vielen Büchern steht, sondern daß"_cp},
    {90, "die Kugel Schmutz auf die INNEREN ROLLEN überträgt. Dadurch"_cp},
    {106, "werden diese mit einer festen Lage von Staub und Fett (haupt-"_cp},
    {122, "sächlich Hautfett) überzogen, was die Genauigkeit der"_cp},
    {138, "Maus-Funktion beeinträchtigt. Wenn Sie die Bodenplatte"_cp},
    {154, "einer viel gebrauchten Maus entfernen, so können Sie (in"_cp},
    {170, "extremen Fällen) folgendes sehen:"_cp},
};
constexpr NotesText kMouseCare{"TECHNISCHER HINWEIS"_cp, 10, 10, kMouseCareBefore};

// The y values jump from 409 to 441 because the line at 425 mixes two text styles and is written
// by showMouseCarePage itself.
constexpr BodyLine kMouseCareAfter[] = {
    {361, "In dieser Zeichnung sind Staub- und Hautfettablagerungen durch"_cp},
    {377, "blaue Linien gekennzeichnet. Bei Verschmutzung der Rollen"_cp},
    {393, "entfernen Sie die Kugel und kratzen Sie die Rollen am besten"_cp},
    {409, "mit dem Fingernagel sauber. Benutzen Sie keine scharfen"_cp},
    {441, "Sie sie wieder einsetzen. Die Funktion der Maus wird"_cp},
    {457, "durch diese Behandlung erheblich verbessert."_cp},
};

constexpr BodyLine kChildrenLines[] = {
    {92, "Eine Maus für Erwachsene paßt nur schlecht in die Hand"_cp},
    {108, "kleiner Kinder. Kleine Kinder haben keine Schwierigkeiten, mit"_cp},
    {124, "einer normalen Maus in einem Malprogramm zu kritzeln oder auf"_cp},
    {140, "Knöpfe zu drücken, jedoch erfordert das Programm HANVELO einen"_cp},
    {156, "erhöhten Grad der Kontrolle, der nicht möglich ist, wenn man die"_cp},
    {172, "Maus seitwärts hält, wie es kleine Kinder mit einer normalen"_cp},
    {188, "Maus meistens tun."_cp},
    {220, "Falls Sie dieses Programm für kleine Kinder gebrauchen wollen,"_cp},
    {236, "raten wir Ihnen, sich eine spezielle Maus anzuschaffen. Die"_cp},
    {252, "Logitech 'Kidmouse' hat günstige Beurteilungen gefunden, doch"_cp},
    {268, "deren Aussehen wie eine richtige Maus mag Ihnen zu albern"_cp},
    {284, "vorkommen. Sie müssten sich nach dem Richtigen umsehen."_cp},
    {316, "Zur Zeit gibt es die Maus für Kinder nur in größeren Spezial-"_cp},
    {332, "geschäften. Die Angestellten in der Computerabteilung eines"_cp},
    {348, "normalen Kaufhauses werden kaum davon gehört haben."_cp},
};
constexpr NotesText kChildren{"HINWEISE ZUM GEBRAUCH FÜR KINDER"_cp, 60, 10, kChildrenLines};

// Page 3: running the program in its window.
constexpr BodyLine kWindowsLines[] = {
    {72, "HANVELO läuft in einem eigenen Fenster, das den Bildschirm des"_cp},
    {88, "Programms vergrößert zeigt. Mit Alt+Eingabetaste schalten Sie"_cp},
    {104, "zwischen Fenster und Ganzbildschirmanzeige hin und her. Das"_cp},
    {120, "Fenster läßt sich auch mit der Maus größer oder kleiner ziehen."_cp},
    {152, "Das Fenster hält den Mauszeiger fest: Der Zeiger bleibt im"_cp},
    {168, "Programm und bewegt sich so schnell, wie es die Einstellung der"_cp},
    {184, "Maus-Empfindlichkeit im Lektionsmenü vorgibt. Mit Strg+F10"_cp},
    {200, "geben Sie den Mauszeiger für andere Programme frei; ein Klick in"_cp},
    {216, "das Fenster fängt ihn wieder ein."_cp},
    {232, "Das Schließen des Fensters beendet das Programm von jedem Bild"_cp},
    {248, "aus, so wie die Esc-Taste im Ausgangsbild."_cp},
    {280, "Zum Ausschalten der Eingangsmusik muß das Programm mit dem"_cp},
    {296, "Programmparameter N gestartet werden: Geben Sie dazu im Terminal"_cp},
    {312, "'hanvelo N' ein. Die Signaltöne der Übungen bleiben erhalten."_cp},
    {328, "Aus dem Anwendungsmenü Ihres Desktops gestartet, spielt HANVELO"_cp},
    {344, "die Eingangsmusik."_cp},
    {376, "Das Programmsymbol zeigt das Zeichen Zhong-1, was 'Mitte'"_cp},
    {392, "bedeutet, gleichbedeutend mit 'Mitte' in 'das Reich der Mitte'"_cp},
    {408, "(China)."_cp},
};
constexpr NotesText kWindows{"Anmerkungen zum Programmablauf im Fenster"_cp, 40, 10, kWindowsLines};

// Page 4: the screen print, which the window host writes as a picture file.
constexpr BodyLine kScreenPrintLines[] = {
    {92, "Sie können jeden Bildschirminhalt ausdrucken, auch die Übungs-"_cp},
    {108, "blätter zum Bildabdruck. Drücken Sie die Druck-Taste oder, falls"_cp},
    {124, "Ihr Desktop diese für sich behält, Strg+P; das Bild wird als"_cp},
    {156, "     hanvelo-0001.png, hanvelo-0002.png, ..."_cp},
    {188, "in vierfacher Größe (2560 x 1920 Bildpunkte) gespeichert, und zwar"_cp},
    {204, "in dem Ordner, den die Umgebungsvariable HANVELO_PRINT_DIR nennt,"_cp},
    {220, "sonst in Ihrem Bilder-Ordner, sonst in Ihrem persönlichen Ordner."_cp},
    {236, "Eine vorhandene Datei wird nie überschrieben: Jedes Bild erhält"_cp},
    {252, "die nächste freie Nummer. Mißlingt das Speichern, ertönt der Warnton."_cp},
    {284, "Drucken Sie die Datei mit einem beliebigen Bildbetrachter aus,"_cp},
    {300, "am besten auf einer ganzen Seite."_cp},
    // The practice sheets as PDF, made when the program is built.
    {332, "Übungsblätter zum Ausdrucken (A4, PDF) für jede Lektion in beiden"_cp},
    {348, "Schriften liegen im Ordner 'sheets' neben den Datendateien von"_cp},
    {364, "HANVELO, nach der Installation z. B. in /usr/share/hanvelo/sheets:"_cp},
    {396, "     hanvelo-lektion-01-traditionell.pdf, ...-vereinfacht.pdf"_cp},
    {428, "Die Webseite von HANVELO bietet sie neben dem Bildschirm an."_cp},
};
constexpr NotesText kScreenPrint{"Bildschirmausdruck"_cp, 60, 8, kScreenPrintLines};

// The drawing of the ball and its rollers, relative to its origin.
struct Segment {
    int16_t x1, y1, x2, y2;
};

// The ball spans 70 - 56 = 14 to 70 + 56 = 126 on both axes, so it touches the top roller at y 14
// and the right one at x 126. A new centre or radius means moving the rollers too.
constexpr int kBallCentre = 70;  // both axes
constexpr int kBallRadius = 56;

// Four sides for each roller. The turned roller's inner side has its middle at (30, 110), 40 left
// of and 40 below the ball's centre, so about 56.6 pixels away, close to the radius.
constexpr Segment kRollerOutlines[] = {
    // top roller
    {60, 4, 80, 4},
    {80, 4, 80, 14},
    {80, 14, 60, 14},
    {60, 14, 60, 4},
    // lower-left roller, a square turned by 45 degrees
    {22, 102, 38, 118},
    {22, 102, 14, 110},
    {38, 118, 30, 126},
    {14, 110, 30, 126},
    // right roller
    {126, 60, 136, 60},
    {136, 60, 136, 80},
    {136, 80, 126, 80},
    {126, 80, 126, 60},
};

// One stroke across the middle of each roller, from the side facing the ball to one pixel beyond
// the far side: the top one spans y 14 to 3, while its outline ends at 4.
constexpr Segment kDirt[] = {
    {70, 3, 70, 14},
    {30, 110, 21, 119},
    {126, 70, 137, 70},
};

void drawSegments(int ox, int oy, std::span<const Segment> segments) {
    for (const Segment& s : segments) line(ox + s.x1, oy + s.y1, ox + s.x2, oy + s.y2);
}

}  // namespace

// Expects a white ground and the page font. It leaves black, the thin line and the page font in
// force, so that body text can follow directly.
void drawDirtyRollers(int ox, int oy) {
    const int cx = ox + kBallCentre;
    const int cy = oy + kBallCentre;
    setcolor(BLACK);
    circle(cx, cy, kBallRadius);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    // The fill spreads from the centre until it meets the border colour, so the circle has to be
    // closed and drawn in the same BLACK. The word comes afterwards, since black letters already
    // there would stop the fill too.
    floodfill(cx, cy, BLACK);
    outTextBold(cx - textwidth("KUGEL") / 2, cy - textheight("KUGEL"), "KUGEL");
    setfillstyle(SOLID_FILL, WHITE);

    drawSegments(ox, oy, kRollerOutlines);
    setcolor(LIGHTBLUE);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    drawSegments(ox, oy, kDirt);

    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(BLACK);
    // The font is switched before textwidth, so that the label is measured as it will be written.
    // In the 8 x 8 default font its 18 characters take 144 pixels, and the top label starts 72
    // left of the centre.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    const char* const label = "verschmutzte Rolle";
    const int w = textwidth(label);
    outtextxy(cx - w / 2, oy - 5, label);
    // Subtracting w makes this label end at ox + 18, 4 pixels short of the turned roller's edge at
    // this height. The right label starts at ox + 142, beyond the dirt that ends at ox + 137.
    outtextxy(ox + 18 - w, oy + 118, label);
    outtextxy(ox + 142, oy + 67, label);
    selectPageFont();
}

// drawNotesText has to come first because it clears the screen; the picture and the lower text are
// then added to it.
void showMouseCarePage(int ox, int oy) {
    drawNotesText(kMouseCare);
    drawDirtyRollers(ox, oy);
    drawBody(kMouseCare.margin, kMouseCareAfter);

    // "Werkzeuge" with a wide exclamation mark, the sentence going on in bold behind it.
    const int16_t y = 425;
    const int x = kMouseCare.margin;
    // Each piece starts where the textwidth of the one before ends. The exclamation mark is
    // counted at its normal width, and the space that opens the last piece leaves room for its
    // wide form.
    const int afterWord = x + textwidth("Werkzeuge");
    outTextBold(x, y, "Werkzeuge");
    outTextWide(afterWord, y, "!");
    outTextBold(afterWord + textwidth("!"), y, " Säubern Sie die Kugel ebenfalls, bevor"_cp);
}

void showChildrenPage() {
    drawNotesText(kChildren);
}

void showWindowsPage() {
    drawNotesText(kWindows);
}

void showScreenPrintPage() {
    drawNotesText(kScreenPrint);
}

void showTechnicalNotes() {
    // A named object, so the hint lasts until the last page is left; its destructor then gives the
    // earlier hint back.
    const KeyWait keys(InputWait::Next,
                       "Technische Hinweise: weiter mit Tippen oder einer Taste"_cp);
    using PageDrawer = void (*)();
    constexpr PageDrawer kPages[] = {
        [] { showMouseCarePage(220, 210); },
        showChildrenPage,
        showWindowsPage,
        showScreenPrintPage,
    };
    // Every page is shown; Esc turns a page like any other key.
    for (PageDrawer drawPage : kPages) {
        drawPage();
        // Drops keys pressed before the page was complete, which would otherwise turn it at once.
        flushKeys();
        waitClickOrKey();
    }
}
