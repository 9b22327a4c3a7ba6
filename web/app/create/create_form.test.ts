import { EMPTY_CREATE_FORM, channelMemberIds, createReady, dateTimeFieldValue, isPastTime, scheduleReady, scheduledInPast, type CreateForm } from './create_form';

const form = (patch: Partial<CreateForm>): CreateForm => ({ ...EMPTY_CREATE_FORM, ...patch });

describe('create form', () => {
  it.each([
    ['channel', form({ name: 'design' }), true],
    ['channel', form({ name: '   ' }), false],
    ['channel', form({ name: 'x'.repeat(81) }), false],
    ['channel', form({ name: 'ops', private: true, memberIds: [] }), true],
    ['direct', form({ memberIds: ['u1'] }), true],
    ['direct', form({ name: 'ignored' }), false],
    ['project', form({ name: 'Launch', memberIds: [] }), true],
    ['project', form({}), false],
    ['meeting', form({ name: 'Standup' }), true],
    ['meeting', form({ name: ' ', scheduledAt: '2030-01-01T10:00' }), false],
  ] as const)('%s with %j is ready: %s', (kind, f, ready) => {
    expect(createReady(kind, f)).toBe(ready);
  });

  it('sends chosen members only with a private channel', () => {
    expect(channelMemberIds(form({ private: false, memberIds: ['a'] }))).toEqual([]);
    expect(channelMemberIds(form({ private: true, memberIds: ['a', 'b'] }))).toEqual(['a', 'b']);
  });

  const NOW = new Date('2030-01-01T10:00:00').getTime();
  it.each([
    ['30 s in the past may still be scheduled', 30_000, true],
    ['exactly a minute in the past may still be scheduled', 60_000, true],
    ['2 minutes in the past is refused', 120_000, false],
    ['a day ahead may be scheduled', -86_400_000, true],
  ])('a time %s', (_name, ago, ready) => {
    const f = form({ name: 'Review', scheduledAt: '2030-01-01T10:00' });
    expect(scheduleReady(f, NOW + ago)).toBe(ready);
    expect(scheduledInPast(f, NOW + ago)).toBe(!ready);
  });

  it.each([
    [30_000, false],
    [60_000, false],
    [61_000, true],
    [-3_600_000, false],
  ])('a time %i ms ago counts as past: %s', (ago, want) => expect(isPastTime(NOW - ago, NOW)).toBe(want));

  it('the date-time field reads back the same minute', () => expect(dateTimeFieldValue(NOW + 59_000)).toBe('2030-01-01T10:00'));

  it('"Schedule" needs a title and a time', () => {
    expect(scheduleReady(form({ name: 'Review' }), NOW)).toBe(false);
    expect(scheduleReady(form({ scheduledAt: dateTimeFieldValue(NOW + 60_000) }), NOW)).toBe(false);
    expect(scheduleReady(form({ name: 'Review', scheduledAt: 'not a time' }), NOW)).toBe(false);
  });
});
