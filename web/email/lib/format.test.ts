import { attachmentSizeText, messageCountText, senderInitials, sendersText, threadDateText } from './format';

it.each([
  [[], '—'],
  [['Nora'], 'Nora'],
  [['Nora', 'Tom'], 'Nora, Tom'],
  [['Nora', 'Tom', 'Ann', 'Bo'], 'Nora, Tom +2'],
])('senders %j read %s', (senders, text) => expect(sendersText(senders)).toBe(text));

describe('thread dates', () => {
  const now = new Date(2026, 5, 15, 17, 30);
  it.each([
    ['today: the time', new Date(2026, 5, 15, 9, 5), '9:05 AM'],
    ['this year: month and day', new Date(2026, 0, 3, 9, 5), 'Jan 3'],
    ['older: with the year', new Date(2025, 11, 31, 9, 5), 'Dec 31, 2025'],
  ])('%s', (_name, date, text) => expect(threadDateText(date.toISOString(), now, 'en-US')).toBe(text));
});

it.each([
  [1_048_576, '1024 KB'],
  [1_048_577, '1.0 MB'],
  [5_500_000, '5.2 MB'],
  [300, '1 KB'],
  [0, '1 KB'],
  [2_600, '3 KB'],
])('%i bytes show %s', (bytes, text) => expect(attachmentSizeText(bytes)).toBe(text));

it.each([
  ['Nora Client', 'NC'],
  ['nora@northwind.test', 'N'],
  ['ann bea cid', 'AB'],
  ['', '?'],
  [null, '?'],
])('initials of %s are %s', (name, text) => expect(senderInitials(name)).toBe(text));

it.each([[1, '1 message'], [2, '2 messages']])('%i → %s', (n, text) => expect(messageCountText(n)).toBe(text));
