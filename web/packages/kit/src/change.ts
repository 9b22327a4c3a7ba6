import { roundHalfAway } from './dates';

/**
 * The change of a figure against the previous period, in the three wordings list pages use:
 * - "hidden-when-new": "<|n|>%" with an up arrow when not negative, down otherwise; nothing when the
 *   previous value is 0;
 * - "hundred-when-new": +100 % when the previous value is 0 and the current above 0, 0 % when both
 *   are 0, else the rounded change;
 * - "count-when-new": "+<n>%" or "<n>%" when the previous value is above 0; else "+<current> this qtr"
 *   when the current is above 0; else nothing.
 * Halves round away from zero, so a fall reads as large as a rise of the same size.
 */

export type ChangeRule = 'hidden-when-new' | 'hundred-when-new' | 'count-when-new';

export interface PeriodChange {
  /** The rounded percentage (null for "+<n> this qtr"). */
  percent: number | null;
  direction: 'up' | 'down';
  text: string;
  tone: 'success' | 'error';
}

export function periodChange(current: number, previous: number, rule: ChangeRule = 'hidden-when-new'): PeriodChange | null {
  const make = (percent: number, text: string): PeriodChange => ({
    percent,
    direction: percent >= 0 ? 'up' : 'down',
    tone: percent >= 0 ? 'success' : 'error',
    text,
  });
  if (previous > 0) {
    const percent = roundHalfAway(((current - previous) / previous) * 100);
    if (rule === 'count-when-new') return make(percent, `${percent >= 0 ? '+' : ''}${percent}%`);
    return make(percent, `${Math.abs(percent)}%`);
  }
  if (rule === 'hundred-when-new') {
    const percent = current > 0 ? 100 : 0;
    return make(percent, `${percent}%`);
  }
  if (rule === 'count-when-new' && current > 0) {
    return { percent: null, direction: 'up', tone: 'success', text: `+${current} this qtr` };
  }
  return null;
}
