/** The window's width in CSS pixels (0 where there is no window). */
export function viewportWidth(): number {
  return typeof window !== 'undefined' ? window.innerWidth : 0;
}
