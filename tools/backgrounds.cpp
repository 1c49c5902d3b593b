// The windows' background pictures: sky with clouds, wood, and two Julia sets.
#include "picturegen.h"

namespace picturegen {

namespace {

// A smooth value noise in [0, 1], the same for the same seed, for clouds and wood.
double noise(double x, double y, int seed) {
    // Maps a lattice point and the seed to a fixed value from 0 to 1. The products are unsigned,
    // so they wrap on overflow, also for negative coordinates.
    auto hash = [seed](int ix, int iy) {
        unsigned h = static_cast<unsigned>(ix) * 374761393u + static_cast<unsigned>(iy) * 668265263u +
                     static_cast<unsigned>(seed) * 2147483647u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xffff) / 65535.0;
    };
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    // Smoothstep weights: 0.25 becomes 0.15625, and the slope is zero at both ends, so
    // neighbouring cells join without a crease.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
    const double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double fractalNoise(double x, double y, int seed) {
    double sum = 0;
    double amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * noise(x, y, seed + octave);
        x *= 2;
        y *= 2;
        amplitude /= 2;
    }
    // The five amplitudes add up to 0.96875, so this brings the largest sum close to 1 but not
    // over it.
    return sum / 0.97;
}

void clouds() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double sky = y / 200.0;
            const double n = fractalNoise(x / 70.0, y / 45.0, 11);
            // Noise up to 0.48 is clear sky and from 0.7925 solid cloud; 0.6 gives 0.384. The
            // clamp keeps the blended channels within 0 to 255.
            const double cloud = std::clamp((n - 0.48) * 3.2, 0.0, 1.0);
            const int r = static_cast<int>((30 + 60 * sky) * (1 - cloud) + 250 * cloud);
            const int g = static_cast<int>((70 + 80 * sky) * (1 - cloud) + 250 * cloud);
            const int b = static_cast<int>((200 + 40 * sky) * (1 - cloud) + 255 * cloud);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    save256(image, QStringLiteral("clouds"));
}

// A Julia set coloured by its escape time: spirals for the Details page, another for the Setup page.
void julia(const QString& name, int w, int h, double cr, double ci, double zoom, double hueShift) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // At zoom 1 the picture spans -1.6 to 1.6 across and -1 to 1 down; a larger zoom
            // narrows both.
            double zr = (x - w / 2.0) / (w / 2.0) * 1.6 / zoom;
            double zi = (y - h / 2.0) / (h / 2.0) * 1.0 / zoom;
            int n = 0;
            while (n < 120 && zr * zr + zi * zi < 16) {
                // The next line still needs the old zr, so the new real part waits in t.
                const double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                ++n;
            }
            // An escaped point has a squared modulus of at least 16, so the inner logarithm is at
            // least 4 and the outer one at least 1. Exactly 16 gives n itself; larger values give
            // less, which blends the bands between whole step counts.
            const double smooth = n < 120 ? n + 1 - std::log2(std::log2(zr * zr + zi * zi) / 2) : 0;
            // Each step turns the hue by 9 degrees: hueShift 180 and smooth 5 give hue 225, at
            // 0.45 of full brightness.
            const double hue = std::fmod(hueShift + smooth * 9.0, 360.0);
            const QColor colour =
                n < 120 ? QColor::fromHsv(static_cast<int>(std::max(0.0, hue)), 216,
                                          static_cast<int>(255 * std::min(1.0, 0.25 + smooth / 25.0)))
                        : QColor(10, 0, 40);
            image.setPixel(x, y, colour.rgb());
        }
    }
    save256(image, name);
}

void wood() {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const double n = fractalNoise(x / 90.0, y / 25.0, 5);
            // Seven waves run down the 200 rows, and the noise shifts them by up to three more,
            // which bends the bands.
            const double rings = std::sin((y / 200.0 * 14 + n * 6) * 3.14159) * 0.5 + 0.5;
            const double grain = fractalNoise(x / 4.0, y / 60.0, 9) * 0.25;
            const double v = 0.55 + 0.3 * rings + grain - 0.12;
            image.setPixel(x, y,
                           qRgb(std::clamp(static_cast<int>(180 * v), 0, 255),
                                std::clamp(static_cast<int>(110 * v), 0, 255),
                                std::clamp(static_cast<int>(55 * v), 0, 255)));
        }
    }
    save256(image, QStringLiteral("wood"));
}

} // namespace

// setResourceFolder must have run first, because save256 writes into the folder it sets.
void backgrounds() {
    clouds();
    julia(QStringLiteral("spirals"), 320, 200, -0.8, 0.156, 1.0, 180);
    julia(QStringLiteral("fractal"), 317, 220, 0.285, 0.01, 1.1, 20);
    wood();
}

} // namespace picturegen
