import { eventDetails, formatOffset, integrityCounters, pickRecording, severityOf, signalLabel } from './integrity';
import type { IntegrityEvent } from '../types';

const event = (over: Partial<IntegrityEvent>): IntegrityEvent => ({ id: 'e', type: 'GAZE_DEVIATION', severity: 'low', offsetMs: 0, ...over });

it.each([
  [0, '00:00'],
  [65_400, '01:05'],
  [59_500, '01:00'],
  [3_599_400, '59:59'],
  [3_600_000, '01:00:00'],
  [3_725_000, '01:02:05'],
  [-4_000, '00:00'],
  [Number.NaN, '00:00'],
])('offset %s ms shows %s', (ms, text) => {
  expect(formatOffset(ms)).toBe(text);
});

it.each([
  ['nothing present', {}, ''],
  ['a duration with one decimal', { durationMs: 1250 }, '1.3 sec'],
  ['a null duration', { durationMs: null }, ''],
  ['direction in lower case', { metadata: { direction: 'LEFT' } }, 'direction left'],
  ['faces', { metadata: { faceCount: 2 } }, '2 faces'],
  ['confidence without decimals', { confidence: 0.873 }, 'confidence 87%'],
  ['all, in order', { durationMs: 4000, confidence: 0.5, metadata: { direction: 'Down', faceCount: 3 } }, '4.0 sec · direction down · 3 faces · confidence 50%'],
])('details: %s', (_, over, text) => {
  expect(eventDetails(event(over as Partial<IntegrityEvent>))).toBe(text);
});

it.each([
  ['MULTIPLE_FACES', 'Additional face detected'],
  ['DEVICE_DETECTION', 'Possible device detected'],
  ['NEW_KIND', 'NEW_KIND'],
])('signal %s is labelled %s', (type, label) => expect(signalLabel(type)).toBe(label));

it.each([['high', 'high'], ['medium', 'medium'], ['low', 'low'], ['critical', 'low'], [undefined, 'low']])('severity %s shows as %s', (given, shown) => {
  expect(severityOf(given)).toBe(shown);
});

describe('integrityCounters', () => {
  it('reads the summary in order, missing counts 0, highlighting a total above 0', () => {
    const counters = integrityCounters({ summary: { totalEvents: 4, faceMissingEvents: 1, deviceEvents: 3 }, events: [] });
    expect(counters.map((c) => [c.label, c.value])).toEqual([
      ['Integrity signals', 4], ['Face missing', 1], ['Multiple faces', 0], ['Gaze deviations', 0], ['Extended off-screen', 0], ['Device signals', 3], ['Additional people', 0],
    ]);
    expect(counters[0]!.highlighted).toBe(true);
  });

  it('without a summary counts the events, not highlighted', () => {
    const counters = integrityCounters({ summary: null, events: [event({ id: 'a' }), event({ id: 'b' })] });
    expect(counters[0]).toEqual({ label: 'Integrity signals', value: 2, highlighted: false });
  });
});

describe('pickRecording', () => {
  const file = (originalName: string, mimeType = 'application/octet-stream', resourceId = 's1', resourceType = 'meeting') => ({ originalName, mimeType, resourceId, resourceType });
  it.each([
    ['the recorder file first', [file('x.mp4', 'video/mp4'), file('abc-composited.mp4'), file('Meeting-Recording-2024.WEBM')], 'Meeting-Recording-2024.WEBM'],
    ['then a composited mp4', [file('notes.webm', 'video/webm'), file('room-composited-1.mp4')], 'room-composited-1.mp4'],
    ['then any mp4 or webm video', [file('a.txt', 'text/plain'), file('clip', 'video/webm')], 'clip'],
    ['a recording name with another extension does not count', [file('meeting-recording-1.mov')], null],
    ['another session or resource type is never taken', [file('meeting-recording-1.mp4', 'video/mp4', 's2'), file('meeting-recording-2.mp4', 'video/mp4', 's1', 'project')], null],
  ])('%s', (_, files, name) => {
    expect(pickRecording(files, 's1')?.originalName ?? null).toBe(name);
  });
});
