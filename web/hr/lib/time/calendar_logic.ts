import { dayOf, instantAt, type CalendarDate } from '@zentrova-one/kit';
import type { HrCalendarEvent, HrCalendarEventBody } from '../../types';

/** The feed range of a month: the 1st at 00:00 and the last day at 23:59:59, local time, as instants. */
export function monthRange(year: number, month: number): { from: string; to: string } {
  const last = new Date(year, month, 0).getDate();
  const pad = (n: number) => String(n).padStart(2, '0');
  return {
    from: instantAt(`${year}-${pad(month)}-01`).toISOString(),
    to: instantAt(`${year}-${pad(month)}-${pad(last)}`, '23:59:59').toISOString(),
  };
}

/** Items by the local day of their start. */
export function itemsByDay(items: readonly HrCalendarEvent[]): Map<CalendarDate, HrCalendarEvent[]> {
  const out = new Map<CalendarDate, HrCalendarEvent[]>();
  for (const item of items) {
    const day = dayOf(item.startAt);
    if (!day) continue;
    out.set(day, [...(out.get(day) ?? []), item]);
  }
  return out;
}

/** Items not yet over, by start, at most 12. */
export function upcomingItems(items: readonly HrCalendarEvent[], now: number): HrCalendarEvent[] {
  return items.filter((i) => Date.parse(i.endAt) >= now).sort((a, b) => a.startAt.localeCompare(b.startAt)).slice(0, 12);
}

export const badgeOf = (i: HrCalendarEvent): string => (i.type === 'holiday' ? 'holiday' : i.type === 'leave' ? 'leave' : i.visibility === 'organisation' ? 'org' : 'private');

/** The body of a new event: a whole local day, or the chosen local times of the day. */
export function eventBody(form: { title: string; description: string; date: string; allDay: boolean; start: string; end: string; visibility: 'private' | 'organisation' }, mayChooseVisibility: boolean): HrCalendarEventBody {
  const startAt = instantAt(form.date, form.allDay ? '00:00:00' : `${form.start}:00`).toISOString();
  const endAt = instantAt(form.date, form.allDay ? '23:59:59' : `${form.end}:00`).toISOString();
  return {
    title: form.title.trim(), ...(form.description.trim() ? { description: form.description.trim() } : {}), startAt, endAt, allDay: form.allDay,
    visibility: mayChooseVisibility ? form.visibility : 'private',
  };
}
