const DAY_MS = 86_400_000;

export interface ChangeFigure {
  text: string;
  rising: boolean;
}

/**
 * Change of a list of times over d days: those within the last d days
 * against the d days before. From nothing to something is "+100%"; no
 * change at all shows nothing.
 */
export function changeFigure(times: ReadonlyArray<string | number | Date | null | undefined>, days: number, now = Date.now()): ChangeFigure | null {
  const span = days * DAY_MS;
  let recent = 0;
  let previous = 0;
  for (const time of times) {
    if (time === null || time === undefined) continue;
    const at = new Date(time).getTime();
    if (Number.isNaN(at) || at > now) continue;
    if (at >= now - span) recent++;
    else if (at >= now - 2 * span) previous++;
  }
  if (previous === 0) return recent > 0 ? { text: '+100%', rising: true } : null;
  const percent = Math.round(((recent - previous) / previous) * 100);
  return { text: `${percent > 0 ? '+' : ''}${percent}%`, rising: percent > 0 };
}
