import type { Sprint } from '../types';

export type SprintState = 'Upcoming' | 'Active' | 'Completed';

/**
 * "Upcoming" before the start, "Completed" after the end, "Active" between,
 * both ends included. Plain dates are local days and the end day counts to its
 * last instant, so a sprint whose last day is today is still active today.
 */
export function sprintState(sprint: Pick<Sprint, 'startDate' | 'endDate'>, now: number): SprintState {
  const start = localDayStart(sprint.startDate);
  const end = localDayStart(sprint.endDate) + dayLength(sprint.endDate) - 1;
  if (now < start) return 'Upcoming';
  if (now > end) return 'Completed';
  return 'Active';
}

function localDayStart(date: string): number {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(date);
  return match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])).getTime() : Date.parse(date);
}

/** The day's length in ms (23 or 25 hours on a daylight-saving change). */
function dayLength(date: string): number {
  const start = localDayStart(date);
  const next = new Date(start);
  next.setDate(next.getDate() + 1);
  return next.getTime() - start;
}

export const sprintCompletion = (done: number, total: number): number => (total === 0 ? 0 : Math.round((100 * done) / total));
