#pragma once
// Installs the drawing of the library for a surface of the given pixel size.
// The build picks the implementation: SDL's software renderer on an
// offscreen frame, with SDL_image and SDL_ttf decoding, when that backend
// is part of the library; otherwise none (the director keeps its null
// renderer, and the game runs without pictures).
class DrawingBackend {
public:
    static void install(int widthPixels, int heightPixels);
};
