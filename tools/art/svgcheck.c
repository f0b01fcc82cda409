/*
 * Loads every SVG named on the command line through SDL2_image, the same
 * loader the game uses, so art that its small rasteriser cannot draw is
 * caught here rather than on a phone.
 *
 *   svgcheck [-o OUTDIR] [-s SHEET.png] [-z CELL] [-c COLS] [-p PAD] [-d] FILE...
 *
 * -o  save each rasterised file as OUTDIR/<path with '/' turned to '_'>.png
 * -s  also compose a contact sheet: every image scaled to fit a CELL x CELL
 *     square (default 160) on a checkerboard (-d: a dark one), COLS per row,
 *     PAD pixels apart (default 6; 0 butts tiles together to show seams)
 *
 * Exits non-zero if any file fails to load or rasterises to nothing at all
 * (nanosvg skips what it does not understand instead of failing).
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts visible pixels and finds their bounding box, whose centre should
 * sit near the canvas centre: the engine pivots sprites there. */
static long opaque_pixels(SDL_Surface *s, SDL_Rect *box)
{
    SDL_Surface *rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return -1;
    long count = 0;
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8 *row = (const Uint8 *)rgba->pixels + (size_t)y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] > 8) {
                ++count;
                x0 = x < x0 ? x : x0;
                x1 = x > x1 ? x : x1;
                y0 = y < y0 ? y : y0;
                y1 = y > y1 ? y : y1;
            }
    }
    *box = (SDL_Rect){x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return count;
}

static void checkerboard(SDL_Surface *sheet, int dark)
{
    const Uint32 a = dark ? SDL_MapRGB(sheet->format, 0x22, 0x22, 0x2a) : SDL_MapRGB(sheet->format, 0xc8, 0xc8, 0xd0);
    const Uint32 b = dark ? SDL_MapRGB(sheet->format, 0x33, 0x33, 0x3d) : SDL_MapRGB(sheet->format, 0xe8, 0xe8, 0xee);
    const int sq = 16;
    for (int y = 0; y < sheet->h; y += sq)
        for (int x = 0; x < sheet->w; x += sq) {
            SDL_Rect r = {x, y, sq, sq};
            SDL_FillRect(sheet, &r, ((x / sq + y / sq) & 1) ? a : b);
        }
}

int main(int argc, char **argv)
{
    const char *outdir = NULL, *sheet_path = NULL;
    int cell = 160, cols = 8, pad = 6, dark = 0, first = argc;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "-o") && i + 1 < argc)
            outdir = argv[++i];
        else if (!strcmp(argv[i], "-s") && i + 1 < argc)
            sheet_path = argv[++i];
        else if (!strcmp(argv[i], "-z") && i + 1 < argc)
            cell = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-c") && i + 1 < argc)
            cols = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-p") && i + 1 < argc)
            pad = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-d"))
            dark = 1;
        else {
            first = i;
            break;
        }
    }
    const int count = argc - first;
    if (count <= 0 || cell < 8 || cols < 1 || pad < 0) {
        fprintf(stderr, "usage: svgcheck [-o OUTDIR] [-s SHEET.png] [-z CELL] [-c COLS] [-p PAD] [-d] FILE...\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || !IMG_Init(IMG_INIT_PNG)) {
        fprintf(stderr, "svgcheck: SDL init failed: %s\n", SDL_GetError());
        return 2;
    }

    SDL_Surface *sheet = NULL;
    if (sheet_path) {
        const int rows = (count + cols - 1) / cols;
        const int w = cols < count ? cols : count;
        sheet = SDL_CreateRGBSurfaceWithFormat(0, w * (cell + pad) + pad, rows * (cell + pad) + pad, 32,
                                               SDL_PIXELFORMAT_RGBA32);
        if (!sheet) {
            fprintf(stderr, "svgcheck: cannot make sheet: %s\n", SDL_GetError());
            return 2;
        }
        checkerboard(sheet, dark);
    }

    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const char *path = argv[first + i];
        SDL_Surface *img = IMG_Load(path);
        if (!img) {
            fprintf(stderr, "FAIL %s: %s\n", path, IMG_GetError());
            ++failures;
            continue;
        }
        SDL_Rect box = {0, 0, 0, 0};
        const long filled = opaque_pixels(img, &box);
        printf("%s %dx%d %.1f%% covered, content centre off by %+.1f,%+.1f px\n", path, img->w, img->h,
               100.0 * (double)filled / ((double)img->w * img->h), box.x + box.w / 2.0 - img->w / 2.0,
               box.y + box.h / 2.0 - img->h / 2.0);
        if (filled <= 0) {
            fprintf(stderr, "FAIL %s: rasterised to an empty image\n", path);
            ++failures;
        }
        if (outdir) {
            char name[4096];
            size_t n = (size_t)snprintf(name, sizeof name, "%s/", outdir);
            for (const char *c = path; *c && n + 5 < sizeof name; ++c)
                name[n++] = (*c == '/') ? '_' : *c;
            snprintf(name + n, sizeof name - n, ".png");
            if (IMG_SavePNG(img, name) != 0) {
                fprintf(stderr, "FAIL %s: cannot save %s: %s\n", path, name, IMG_GetError());
                ++failures;
            }
        }
        if (sheet) {
            const double scale = (img->w > img->h ? (double)cell / img->w : (double)cell / img->h);
            const double fit = scale < 1.0 ? scale : 1.0;
            const int w = (int)(img->w * fit), h = (int)(img->h * fit);
            SDL_Rect dst = {pad + (i % cols) * (cell + pad) + (cell - w) / 2,
                            pad + (i / cols) * (cell + pad) + (cell - h) / 2, w, h};
            SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(img, NULL, sheet, &dst);
        }
        SDL_FreeSurface(img);
    }

    if (sheet) {
        if (IMG_SavePNG(sheet, sheet_path) != 0) {
            fprintf(stderr, "svgcheck: cannot save %s: %s\n", sheet_path, IMG_GetError());
            ++failures;
        }
        SDL_FreeSurface(sheet);
    }
    IMG_Quit();
    SDL_Quit();
    if (failures)
        fprintf(stderr, "%d of %d file(s) failed\n", failures, count);
    return failures ? 1 : 0;
}
