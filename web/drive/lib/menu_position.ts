export const MENU_WIDTH = 208;
const ENTRY = 36;
const PADDING = 12;
const MARGIN = 8;

/** Where an item menu of `entries` opens at a point: downwards when it fits, else upwards, inside the window. */
export function menuPosition(x: number, y: number, entries: number, viewport: { width: number; height: number }): { left: number; top: number } {
  const height = entries * ENTRY + PADDING;
  const top = y + height <= viewport.height - MARGIN ? y : y - height;
  const clamp = (value: number, size: number, limit: number) => Math.max(MARGIN, Math.min(value, limit - MARGIN - size));
  return { left: clamp(x, MENU_WIDTH, viewport.width), top: clamp(top, height, viewport.height) };
}
