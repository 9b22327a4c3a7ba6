import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { monthCells } from '@zentrova-one/kit';
import type { HrCalendarEvent } from '../../types';
import { badgeOf, eventBody, itemsByDay, monthRange, upcomingItems } from './calendar_logic';

function inZone(zone: string) {
  let saved: string | undefined;
  beforeAll(() => {
    saved = process.env.TZ;
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });
}

const item = (id: string, startAt: string, endAt: string, extra: Partial<HrCalendarEvent> = {}): HrCalendarEvent => ({ id, title: id, startAt, endAt, ...extra });

describe('in India', () => {
  inZone('Asia/Kolkata');

  it('an all-day event on 2026-12-24 runs from the local start to 23:59:59 of that day', () => {
    const body = eventBody({ title: ' Party ', description: '', date: '2026-12-24', allDay: true, start: '09:00', end: '10:00', visibility: 'organisation' }, false);
    expect(body).toEqual({ title: 'Party', startAt: '2026-12-23T18:30:00.000Z', endAt: '2026-12-24T18:29:59.000Z', allDay: true, visibility: 'private' });
    expect(eventBody({ title: 'x', description: ' d ', date: '2026-12-24', allDay: false, start: '09:00', end: '10:00', visibility: 'organisation' }, true)).toMatchObject({
      description: 'd', startAt: '2026-12-24T03:30:00.000Z', endAt: '2026-12-24T04:30:00.000Z', visibility: 'organisation',
    });
  });

  it('groups by the local day of the start and keeps what is not over', () => {
    const items = [item('a', '2026-12-23T19:00:00.000Z', '2026-12-23T20:00:00.000Z'), item('b', '2026-12-24T10:00:00.000Z', '2026-12-24T11:00:00.000Z')];
    expect([...itemsByDay(items).entries()].map(([d, list]) => [d, list.length])).toEqual([['2026-12-24', 2]]);
    expect(upcomingItems(items, Date.parse('2026-12-23T20:00:00.000Z')).map((i) => i.id)).toEqual(['a', 'b']);
    expect(upcomingItems(items, Date.parse('2026-12-23T20:00:00.001Z')).map((i) => i.id)).toEqual(['b']);
    expect(monthRange(2026, 12)).toEqual({ from: '2026-11-30T18:30:00.000Z', to: '2026-12-31T18:29:59.000Z' });
  });
});

it('a month starting on a Wednesday shows three blanks first; badges by kind', () => {
  expect(monthCells(2026, 7).slice(0, 4)).toEqual([null, null, null, '2026-07-01']);
  expect([item('h', '', '', { type: 'holiday' }), item('l', '', '', { type: 'leave' }), item('o', '', '', { visibility: 'organisation' }), item('p', '', '')].map(badgeOf)).toEqual(['holiday', 'leave', 'org', 'private']);
});
