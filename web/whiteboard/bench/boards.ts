/** Seeded boards for the whiteboard benchmarks. */
import { box, connector } from '../lib/test_objects';
import type { CanvasObject } from '../lib/types';

/** A seeded generator so every run measures the same board. */
export function seeded(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

/**
 * `shapes` boxes on a loose grid (300 units a cell) and `links` elbow connectors, each between a box
 * and one of its near neighbours, as people draw diagrams; connectors cross a few others each.
 */
export function board(shapes: number, links: number, lineJumps = false): Map<string, CanvasObject> {
  const random = seeded(shapes * 31 + links);
  const cols = Math.ceil(Math.sqrt(shapes));
  const out = new Map<string, CanvasObject>();
  for (let i = 0; i < shapes; i++) {
    const x = (i % cols) * 300 + Math.floor(random() * 60);
    const y = Math.floor(i / cols) * 300 + Math.floor(random() * 60);
    out.set(`s${i}`, box(`s${i}`, x, y, 80 + Math.floor(random() * 120), 60 + Math.floor(random() * 80), { zIndex: i }));
  }
  const steps = [1, 2, cols, cols + 1, cols - 1, 2 * cols, 2 * cols + 1, 3];
  for (let i = 0; i < links; i++) {
    const a = Math.floor(random() * shapes);
    const b = (a + steps[Math.floor(random() * steps.length)]!) % shapes;
    out.set(`k${i}`, connector(`k${i}`, `s${a}`, `s${b}`, { zIndex: shapes + i, style: { routing: 'elbow', ...(lineJumps ? { lineJumps: true } : {}) } }));
  }
  return out;
}

