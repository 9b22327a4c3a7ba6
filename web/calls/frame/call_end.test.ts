import { CALL_END_GRACE_MS, watchCallEnd } from './call_end';

const texts = { callEnded: 'The call has ended.', endedByHost: 'The meeting has been ended by the host.', noAccess: 'The meeting has ended or you no longer have access.' };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

type Step = ['ended', string] | ['terminated'] | ['wait', number];

it.each<[string, Step[], string[]]>([
  ['the other member left, the relay closing first', [['terminated'], ['wait', 40], ['ended', 'participant_left']], ['The call has ended.']],
  ['the host ended it, the realtime event first', [['ended', 'ended'], ['terminated'], ['wait', CALL_END_GRACE_MS]], ['The meeting has been ended by the host.']],
  ['the relay closed the room and nothing explains it', [['terminated'], ['wait', CALL_END_GRACE_MS]], ['The meeting has ended or you no longer have access.']],
  ['a late "meeting.ended" after the relay spoke', [['terminated'], ['wait', CALL_END_GRACE_MS], ['ended', 'participant_left']], ['The meeting has ended or you no longer have access.']],
  ['the relay closing twice', [['terminated'], ['wait', 1000], ['terminated'], ['wait', CALL_END_GRACE_MS]], ['The meeting has ended or you no longer have access.']],
])('says once why the call ended: %s', (_name, steps, said) => {
  const notices: string[] = [];
  const watch = watchCallEnd(texts, (n) => notices.push(n));
  for (const step of steps) {
    if (step[0] === 'ended') watch.ended(step[1]);
    else if (step[0] === 'terminated') watch.terminated();
    else vi.advanceTimersByTime(step[1]);
  }
  expect(notices).toEqual(said);
});

it('says nothing before the grace is over, and nothing once the host let go', () => {
  const notices: string[] = [];
  const watch = watchCallEnd(texts, (n) => notices.push(n));
  watch.terminated();
  vi.advanceTimersByTime(CALL_END_GRACE_MS - 1);
  expect(notices).toEqual([]);
  watch.dispose();
  vi.advanceTimersByTime(CALL_END_GRACE_MS);
  watch.ended('ended');
  expect(notices).toEqual([]);
});
