package com.corvantine.VeluneCard.jvmhost;

import java.awt.image.BufferedImage;

/** Frames read back from the GL surface, and how alike two frames are. */
final class FrameCompare {
    /** A pixel counts as the same when no channel is further apart than this. */
    static final int NEAR_LEVELS = 24;

    private FrameCompare() {}

    /** RGBA rows from the top, `width` pixels each, as an image. */
    static BufferedImage toImage(byte[] rgba, int width, int height) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int i = (y * width + x) * 4;
                image.setRGB(x, y, (rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8 | (rgba[i + 2] & 0xff));
            }
        return image;
    }

    static long litPixels(BufferedImage image) {
        long lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) lit += (image.getRGB(x, y) & 0xffffff) != 0 ? 1 : 0;
        return lit;
    }

    /** The share of pixels within NEAR_LEVELS in the part {x, y, width, height}; 0 for frames of other sizes. */
    static double sameShare(BufferedImage a, BufferedImage b, int[] part) {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 0;
        long same = 0;
        for (int y = part[1]; y < part[1] + part[3]; ++y)
            for (int x = part[0]; x < part[0] + part[2]; ++x) {
                int p = a.getRGB(x, y), q = b.getRGB(x, y);
                int d = Math.max(Math.abs((p >> 16 & 0xff) - (q >> 16 & 0xff)),
                        Math.max(Math.abs((p >> 8 & 0xff) - (q >> 8 & 0xff)), Math.abs((p & 0xff) - (q & 0xff))));
                if (d <= NEAR_LEVELS) ++same;
            }
        return (double) same / ((long) part[2] * part[3]);
    }
}
