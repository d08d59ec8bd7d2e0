// Picture comparison and the contact sheet, done by the browser's own PNG
// decoder and canvas (no image package needed): a page of about:blank.
const toDataUrl = (png) => 'data:image/png;base64,' + Buffer.from(png).toString('base64');

// How far two pictures of the same size are apart: the share of pixels
// whose largest channel difference exceeds `channelTolerance`, and the mean
// channel difference over all pixels (0..255). With `scaleFirst` the first
// is scaled to the second's size before (smoothly, as a canvas scales).
export async function comparePictures(context, pngA, pngB, {channelTolerance = 40, scaleFirst = false} = {}) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([a, b, tolerance, scale]) => {
      const bitmapOf = async (url) => createImageBitmap(await (await fetch(url)).blob());
      const pixels = (bitmap, width, height) => {
        const canvas = new OffscreenCanvas(width, height);
        const g = canvas.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(bitmap, 0, 0, width, height);
        return g.getImageData(0, 0, width, height);
      };
      const [bitmapA, bitmapB] = [await bitmapOf(a), await bitmapOf(b)];
      const second = pixels(bitmapB, bitmapB.width, bitmapB.height);
      const first = scale ? pixels(bitmapA, bitmapB.width, bitmapB.height) : pixels(bitmapA, bitmapA.width, bitmapA.height);
      if (first.width !== second.width || first.height !== second.height)
        return {sameSize: false, sizes: [first.width, first.height, second.width, second.height]};
      let differing = 0;
      let total = 0;
      for (let i = 0; i < first.data.length; i += 4) {
        let largest = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(first.data[i + c] - second.data[i + c]);
          total += d;
          largest = Math.max(largest, d);
        }
        if (largest > tolerance) ++differing;
      }
      const count = first.width * first.height;
      return {sameSize: true, differingShare: differing / count, meanDifference: total / (count * 3)};
    }, [toDataUrl(pngA), toDataUrl(pngB), channelTolerance, scaleFirst]);
  } finally {
    await page.close();
  }
}

// One row per state: its name, then its pictures side by side (each scaled
// to `cellWidth` wide; null leaves its column empty), as a PNG.
export async function contactSheet(context, rows, {cellWidth = 240, titles = []} = {}) {
  const page = await context.newPage();
  try {
    const data = await page.evaluate(async ([rows, cellWidth, titles]) => {
      const load = async (url) => createImageBitmap(await (await fetch(url)).blob());
      const loaded = [];
      for (const row of rows)
        loaded.push({name: row.name, pictures: await Promise.all(row.pictures.map((p) => (p ? load(p) : null)))});
      const columns = Math.max(...loaded.map((r) => r.pictures.length));
      const cellHeight = Math.round(cellWidth * 1.5);
      const label = 120;
      const head = 24;
      const canvas = new OffscreenCanvas(label + columns * (cellWidth + 8), head + loaded.length * (cellHeight + 8));
      const g = canvas.getContext('2d');
      g.fillStyle = '#202020';
      g.fillRect(0, 0, canvas.width, canvas.height);
      g.fillStyle = '#e0e0e0';
      g.font = '14px sans-serif';
      titles.forEach((title, c) => g.fillText(title, label + c * (cellWidth + 8), 16));
      loaded.forEach((row, r) => {
        const top = head + r * (cellHeight + 8);
        g.fillText(row.name, 6, top + 18);
        row.pictures.forEach((bitmap, c) => {
          if (!bitmap) return;
          const height = Math.round(bitmap.height * cellWidth / bitmap.width);
          g.drawImage(bitmap, label + c * (cellWidth + 8), top, cellWidth, height);
        });
      });
      const blob = await canvas.convertToBlob({type: 'image/png'});
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, [rows.map((r) => ({name: r.name, pictures: r.pictures.map((p) => (p ? toDataUrl(p) : null))})), cellWidth, titles]);
    return Buffer.from(data, 'base64');
  } finally {
    await page.close();
  }
}
