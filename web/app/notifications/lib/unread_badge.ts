/** The unread total in the window title and on the page icon. */

export const APP_TITLE = 'Zentrova One';

export function windowTitle(total: number): string {
  return total > 0 ? `(${total}) ${APP_TITLE}` : APP_TITLE;
}

/** The text of the icon badge: "" for none, "99+" above 99. */
export function badgeLabel(total: number): string {
  if (total <= 0) return '';
  return total > 99 ? '99+' : String(total);
}

export const ICON_SIZE = 64;
export const BADGE = { x: 30, y: 2, width: 32, height: 24, radius: 12 } as const;

/** Draws the icon (when loaded) and the red badge with its count onto a 64 × 64 canvas context. */
export function drawBadgedIcon(ctx: CanvasRenderingContext2D, icon: CanvasImageSource | null, label: string): void {
  ctx.clearRect(0, 0, ICON_SIZE, ICON_SIZE);
  if (icon) ctx.drawImage(icon, 0, 0, ICON_SIZE, ICON_SIZE);
  ctx.fillStyle = '#ef4444';
  ctx.beginPath();
  ctx.roundRect(BADGE.x, BADGE.y, BADGE.width, BADGE.height, BADGE.radius);
  ctx.fill();
  ctx.fillStyle = '#ffffff';
  ctx.font = 'bold 16px sans-serif';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(label, BADGE.x + BADGE.width / 2, BADGE.y + BADGE.height / 2 + 1);
}
