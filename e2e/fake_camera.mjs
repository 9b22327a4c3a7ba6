// The made-up camera picture the call tests' browsers show, shared by the browser and shell suites.
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

let written = null;

/**
 * A small moving picture for Chromium's made-up camera (`--use-file-for-fake-video-capture`):
 * 320 × 180 at ten frames a second, a chequerboard sliding sideways under a colour that turns, two
 * seconds to a loop; its sharp edges are what the blur test looks for.
 *
 * Every call test's members encode and decode each other's pictures in software. At the made-up
 * camera's own size (the 1280 × 720 a call asks for, sent in three layers) two calls at once ask more
 * of a two-core machine than it has, and the development server's media relay, one thread among the
 * browsers' dozens, waits seconds for its turn: its answers to the members' connectivity checks come
 * too late, and their connections drop. Nothing a test checks depends on the picture's size or rate,
 * only that it moves.
 *
 * Written once a process (a browser may be reading it); Chromium names the camera after the file, so
 * its name holds "fake".
 */
export function fakeCameraFile() {
  if (written) return written;
  const [width, height, frames] = [320, 180, 20];
  const luma = width * height;
  const chroma = (width / 2) * (height / 2);
  const header = Buffer.from(`YUV4MPEG2 W${width} H${height} F10:1 Ip A1:1 C420jpeg\n`, 'ascii');
  const frameHeader = Buffer.from('FRAME\n', 'ascii');
  const parts = [header];
  for (let f = 0; f < frames; f++) {
    const frame = Buffer.alloc(luma + 2 * chroma);
    const shift = Math.round((f / frames) * 32);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) frame[y * width + x] = (Math.floor((x + shift) / 16) + Math.floor(y / 16)) % 2 ? 210 : 50;
    }
    frame.fill(128 + Math.round(60 * Math.sin((2 * Math.PI * f) / frames)), luma, luma + chroma);
    frame.fill(128 + Math.round(60 * Math.cos((2 * Math.PI * f) / frames)), luma + chroma);
    parts.push(frameHeader, frame);
  }
  const path = join(tmpdir(), `zentrova-fake-camera-${process.pid}.y4m`);
  writeFileSync(path, Buffer.concat(parts));
  written = path;
  return path;
}
