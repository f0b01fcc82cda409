#!/usr/bin/env python3
"""Renders the game's icon (assets/sprites/ui/app_icon.svg) into the PNG sizes desktops ask for
(desktop/icons/N.png), with the SVG rasteriser the game draws its sprites with (SDL_image).
Run it after editing the SVG."""
import ctypes
import pathlib

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
root = pathlib.Path(__file__).resolve().parent.parent.parent
svg = root / "assets/sprites/ui/app_icon.svg"
icons = root / "desktop/icons"
sdl = ctypes.CDLL("libSDL2-2.0.so.0")
image = ctypes.CDLL("libSDL2_image-2.0.so.0")
sdl.SDL_RWFromFile.restype = ctypes.c_void_p
sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
image.IMG_LoadSizedSVG_RW.restype = ctypes.c_void_p
image.IMG_LoadSizedSVG_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
image.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]

icons.mkdir(exist_ok=True)
for size in SIZES:
    source = sdl.SDL_RWFromFile(str(svg).encode(), b"rb")
    surface = image.IMG_LoadSizedSVG_RW(source, size, size) if source else None
    if not surface:
        raise SystemExit(f"cannot rasterise {svg} at {size} px")
    out = icons / f"{size}.png"
    if image.IMG_SavePNG(surface, str(out).encode()) != 0:
        raise SystemExit(f"cannot write {out}")
    sdl.SDL_FreeSurface(surface)
    print(out)
