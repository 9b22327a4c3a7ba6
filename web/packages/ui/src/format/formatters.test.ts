import { formatAttachmentSize, formatDate, formatMinutes, formatTime, genderLabel } from './formatters';

const instant = '2024-03-05T14:07:00Z';

describe('formatDate', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    ['', '—'],
    ['not a date', 'not a date'],
    [instant, new Date(instant).toLocaleDateString()],
    [Date.parse(instant), new Date(instant).toLocaleDateString()],
    [new Date(instant), new Date(instant).toLocaleDateString()],
  ])('%j gives %j', (value, want) => expect(formatDate(value)).toBe(want));
});

describe('formatTime', () => {
  it.each([
    [null, '—'],
    ['', '—'],
    ['not a date', '—'],
    [instant, new Date(instant).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })],
  ])('%j gives %j', (value, want) => expect(formatTime(value)).toBe(want));

  it('shows two-digit hour and minute', () => {
    expect(formatTime(new Date(2024, 0, 1, 9, 5))).toMatch(/09.05/);
  });
});

describe('formatMinutes', () => {
  it.each([
    [125, '2h 5m'],
    [0, '0h 0m'],
    [59, '0h 59m'],
    [60, '1h 0m'],
    [600, '10h 0m'],
    [null, '—'],
    [undefined, '—'],
    [Number.NaN, '—'],
  ])('%j gives %j', (value, want) => expect(formatMinutes(value)).toBe(want));
});

describe('genderLabel', () => {
  it.each([
    ['male', 'Male'],
    ['female', 'Female'],
    ['other', 'Other'],
    ['prefer_not_to_say', 'Prefer not to say'],
    ['non_binary', 'Non Binary'],
    ['two spirit', 'Two Spirit'],
    ['', '—'],
    [null, '—'],
  ])('%j gives %j', (value, want) => expect(genderLabel(value)).toBe(want));
});

describe('formatAttachmentSize', () => {
  it.each([
    [0, '1 KB'],
    [100, '1 KB'],
    [1024, '1 KB'],
    [1536, '2 KB'],
    [10 * 1024 * 1024, '10240 KB'],
  ])('%i bytes gives %j', (bytes, want) => expect(formatAttachmentSize(bytes)).toBe(want));
});
