import {
  answerDoneCounts, audioIsLive, candidateParticipant, candidateStream, clockText, progressSegments, progressText, reviewScore, roomEventFor, sessionLine, shownEvaluation,
  spacedState, transcriptProgress,
} from './ai_room';

const entry = (question: string, answer?: string | null) => ({ question, answer, sortOrder: 0 });

describe('transcript progress', () => {
  it.each([
    ['empty', [], 'Question 0 of 1', null, []],
    ['first unanswered', [entry('A', 'yes'), entry('B', ''), entry('C')], 'Question 2 of 3',
      { kind: 'ai_interview_question', index: 1, total: 3, question: 'B' }, ['answered', 'current', 'pending']],
    ['a null answer is unanswered', [entry('A', null)], 'Question 1 of 1', { kind: 'ai_interview_question', index: 0, total: 1, question: 'A' }, ['current']],
    ['all answered', [entry('A', 'x'), entry('B', 'y')], 'Question 2 of 2', { kind: 'ai_interview_state', state: 'complete' }, ['answered', 'answered']],
  ] as const)('%s', (_, transcript, text, event, segments) => {
    const progress = transcriptProgress(transcript);
    expect(progressText(progress)).toBe(text);
    expect(roomEventFor(progress)).toEqual(event);
    expect(progressSegments(progress)).toEqual(segments);
  });
});

it.each([
  [0, '00:00'],
  [425, '07:05'],
  [7389, '123:09'],
  [-3, '00:00'],
])('clock %i s reads %s', (seconds, text) => expect(clockText(seconds)).toBe(text));

describe('the candidate in the media room', () => {
  const me = { id: 'p-me', displayName: 'Me', userId: 'u-me' };
  const other = { id: 'p-2', displayName: 'Observer 2', userId: 'u-2' };
  const cand = { id: 'p-3', displayName: 'Priya', userId: 'cand-1' };

  it.each([
    ['by the session candidate id', [other, cand], 'cand-1', cand],
    ['else the first who is not me', [me, other], 'cand-1', other],
    ['nobody else', [me], 'cand-1', null],
  ] as const)('%s', (_, participants, candidateId, expected) => {
    expect(candidateParticipant(participants, candidateId, 'u-me')).toEqual(expected);
  });

  it('takes the candidate stream, else the first', () => {
    const streams = [{ participantId: 'p-2', stream: 'two' }, { participantId: 'p-3', stream: 'three' }];
    expect(candidateStream(streams, cand)).toBe('three');
    expect(candidateStream(streams, { id: 'p-9', displayName: 'x' })).toBe('two');
    expect(candidateStream([], cand)).toBeNull();
  });

  it.each([
    ['the candidate', { from: 'p-3', userId: 'cand-1' }, cand, true],
    ['another participant', { from: 'p-2', userId: 'u-2' }, cand, false],
    ['a forged participant id with another user', { from: 'p-3', userId: 'u-2' }, cand, false],
    ['no candidate yet', { from: 'p-3', userId: 'cand-1' }, null, false],
  ] as const)('answer done from %s counts: %s', (_, sender, candidate, counts) => {
    expect(answerDoneCounts(sender, candidate)).toBe(counts);
  });
});

it.each([
  ['no stream', null, false],
  ['a live track', [{ enabled: true, muted: false, readyState: 'live' }], true],
  ['muted', [{ enabled: true, muted: true, readyState: 'live' }], false],
  ['disabled', [{ enabled: false, muted: false, readyState: 'live' }], false],
  ['ended', [{ enabled: true, muted: false, readyState: 'ended' }], false],
])('candidate audio with %s is live: %s', (_, tracks, live) => {
  expect(audioIsLive(tracks ? { getAudioTracks: () => tracks } : null)).toBe(live);
});

describe('the room\'s texts', () => {
  it.each([
    ['with a job, unscheduled', { jobOpening: { title: 'Engineer' }, scheduledAt: null, durationMin: 45 }, 'Engineer · Unscheduled · 45 min'],
    ['without a job, scheduled', { scheduledAt: new Date(2026, 2, 4, 9, 30).toISOString(), durationMin: 30 }, 'Scheduled Mar 4, 2026 9:30 AM · 30 min'],
    ['an unreadable date is unscheduled', { scheduledAt: 'soon', durationMin: null }, 'Unscheduled · 0 min'],
  ])('session line: %s', (_name, session, text) => {
    expect(sessionLine(session, 'en-US').replace(/\u202f/g, ' ')).toBe(text);
  });

  it.each([
    ['', null], ['  ', null], ['72', 72], ['150', 100], ['-3', 0], ['abc', null], ['88.5', 88.5],
  ])('review field %j is sent as %j', (text, value) => expect(reviewScore(text)).toBe(value));

  it('shows the AI evaluation first, else the first, else none; state names lose their underscores', () => {
    expect(shownEvaluation([{ id: 'h', source: 'human' }, { id: 'a', source: 'ai' }])?.id).toBe('a');
    expect(shownEvaluation([{ id: 'h', source: 'human' }])?.id).toBe('h');
    expect(shownEvaluation([])).toBeNull();
    expect(spacedState('in_progress')).toBe('in progress');
  });
});
