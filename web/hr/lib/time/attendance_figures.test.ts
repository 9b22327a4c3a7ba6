import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AttendanceRecord } from '../../types';
import { attendanceFigures, attendanceReport, dayBar, dayBreakdown, hoursAndMinutes, hoursDotMinutes, overtimeMinutes, production, runningClock } from './attendance_figures';

/** Runs a block with the device in a zone (Node follows TZ at once). */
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

/** An instant of the device's wall clock. */
const at = (date: string, time: string) => new Date(`${date}T${time}`).getTime();
const iso = (date: string, time: string) => new Date(at(date, time)).toISOString();
const day = (date: string, minutes: number, extra: Partial<AttendanceRecord> = {}): AttendanceRecord => ({ id: date, employeeId: 'e', date, workMinutes: minutes, ...extra });

describe.each(['UTC', 'Asia/Kolkata', 'America/New_York'])('in %s', (zone) => {
  inZone(zone);

  it('production of the open day takes the finished and the running breaks off', () => {
    const open: AttendanceRecord = {
      id: 't', employeeId: 'e', date: '2026-12-17', checkInAt: iso('2026-12-17', '09:00'), breakMinutes: 30, breakStartedAt: iso('2026-12-17', '12:45'),
    };
    const now = at('2026-12-17', '13:00');
    expect(production(open, '2026-12-17', now)).toBe(195);
    expect(runningClock(production(open, '2026-12-17', now))).toBe('03:15:00');
    // Not today: the stored minutes count, whichever name carries them.
    expect(production({ ...open, workedMinutes: 410 }, '2026-12-18', now)).toBe(410);
  });

  it.each([
    [450, '7.30', '07h 30m'],
    [0, '0.00', '00h 00m'],
    [605.9, '10.05', '10h 05m'],
  ])('%d minutes read "%s" and "%s"', (minutes, dot, hm) => {
    expect(hoursDotMinutes(minutes)).toBe(dot);
    expect(hoursAndMinutes(minutes)).toBe(hm);
  });

  it('sums weeks and months of the loaded records and compares them', () => {
    // Sunday 20 December 2026; this week began Monday the 14th.
    const now = at('2026-12-20', '10:00');
    const records = [
      day('2026-12-19', 480), day('2026-12-14', 600), day('2026-12-13', 540), day('2026-12-07', 300),
      day('2026-12-01', 500), day('2026-11-30', 600), day('2026-11-02', 420),
    ];
    const f = attendanceFigures(records, now);
    expect(f.today).toBe('2026-12-20');
    expect([f.todayMinutes, f.yesterday, f.week, f.lastWeek]).toEqual([0, 480, 1080, 840]);
    expect([f.month, f.lastMonth, f.overtime, f.lastOvertime]).toEqual([2420, 1020, 60, 60]);
    expect(f.changes.week).toMatchObject({ text: '29%', direction: 'up' });
    expect(f.changes.month).toMatchObject({ text: '137%', direction: 'up' });
    expect(f.changes.overtime).toMatchObject({ text: '0%', direction: 'up' });
    // A shortened range (the last seven days) shortens the month too.
    const recent = records.filter((r) => r.date >= '2026-12-13');
    expect(attendanceFigures(recent, now).month).toBe(1620);
    // Nothing last week: no change figure.
    expect(attendanceFigures([day('2026-12-14', 60)], now).changes.week).toBeNull();
  });

  it('the day bar clamps to 06:00 and 20:00 and splits productive from break time', () => {
    const early = day('2026-12-17', 0, { workMinutes: null, checkInAt: iso('2026-12-17', '05:30'), checkOutAt: iso('2026-12-17', '21:00') });
    expect(dayBar(early, '2026-12-17', at('2026-12-18', '08:00'))).toEqual({ start: 0, productiveEnd: 0, end: 1 });
    const open = day('2026-12-17', 0, { workMinutes: null, checkInAt: iso('2026-12-17', '09:00'), breakMinutes: 60 });
    const bar = dayBar(open, '2026-12-17', at('2026-12-17', '13:00'))!;
    expect(bar.start).toBeCloseTo(180 / 840);
    expect(bar.productiveEnd).toBeCloseTo(360 / 840);
    expect(bar.end).toBeCloseTo(420 / 840);
    expect(dayBreakdown(open, '2026-12-17', at('2026-12-17', '13:00'))).toEqual({ total: 240, productive: 180, breaks: 60, overtime: 0 });
    expect(dayBreakdown(undefined, '2026-12-17', 0).total).toBeNull();
  });

  it('overtime and the report count whole minutes beyond nine hours', () => {
    const now = at('2026-12-20', '10:00');
    expect(overtimeMinutes(day('2026-12-18', 600), '2026-12-20', now)).toBe(60);
    expect(overtimeMinutes(day('2026-12-18', 479), '2026-12-20', now)).toBe(0);
    expect(attendanceReport([day('2026-12-18', 600, { status: 'present', checkInAt: '2026-12-18T03:30:00.000Z' })], '2026-12-20', now)).toBe(
      'Date,Check In,Check Out,Status,Production (min),Overtime (min)\n2026-12-18,2026-12-18T03:30:00.000Z,,present,600,60',
    );
  });
});
