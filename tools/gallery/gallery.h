// The screen gallery: every screen of the program rendered to PNG through the scripted host.
// Each screen file registers its renderers:
//     HANVELO_GALLERY_SCREEN("title", renderTitle);
// A renderer gets a fresh scripted machine (graphics started, data files open), scripts the
// input that brings its screen to the state worth showing, takes galleryShot("name") at that
// moment (usually from host.call(...)), and ends the screen.
#pragma once

#include "platform/host/scripted_host.h"

using GalleryRenderer = void (*)(ScriptedHost& host);

bool registerGalleryScreen(const char* name, GalleryRenderer render);
// Writes the current frame buffer as <output folder>/<name>.png.
void galleryShot(const char* name);
// Clears the screen to white with a bold heading at its top left, for pictures of parts of a
// screen shown on their own.
void whitePage(const char* heading);

#define HANVELO_GALLERY_CONCAT2(a, b) a##b
#define HANVELO_GALLERY_CONCAT(a, b) HANVELO_GALLERY_CONCAT2(a, b)
#define HANVELO_GALLERY_SCREEN(name, fn)                                     \
    static const bool HANVELO_GALLERY_CONCAT(galleryRegistered_, __LINE__) = \
        registerGalleryScreen(name, fn)
