import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { setActiveView, useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes, type FakeAnswer } from '../../app/testing';
import type { InterviewTranscriptEntry } from '../types';
import { AiInterviewPage, MIC_WAIT_MS, ROOM_TEXT as T } from './ai_interview_room';

// The calls engine's relay client and native capture are replaced by stand-ins the test drives.
const media = vi.hoisted(() => {
  type Listener = () => void;
  class FakeSfuClient {
    static last: FakeSfuClient | null = null;
    state = { localStream: null, screenStream: null, remoteStreams: [] as unknown[], participants: [] as Array<{ id: string; displayName: string; userId?: string }>, myParticipantId: null, connected: false, error: null as string | null };
    listeners = new Set<Listener>();
    roomHandlers = new Set<(e: unknown) => void>();
    sent: unknown[] = [];
    join = vi.fn(async () => undefined);
    leave = vi.fn();
    dispose = vi.fn();
    constructor() {
      FakeSfuClient.last = this;
    }
    getState = () => this.state;
    subscribe = (l: Listener) => {
      this.listeners.add(l);
      return () => this.listeners.delete(l);
    };
    set(patch: Partial<FakeSfuClient['state']>) {
      this.state = { ...this.state, ...patch };
      this.listeners.forEach((l) => l());
    }
    sendRoomEvent(data: unknown) {
      this.sent.push(data);
    }
    onRoomEvent(handler: (e: unknown) => void) {
      this.roomHandlers.add(handler);
      return () => this.roomHandlers.delete(handler);
    }
    fire(e: unknown) {
      this.roomHandlers.forEach((h) => h(e));
    }
  }
  const source = () => ({ getSnapshot: () => ({ enabled: false }), ensureStream: vi.fn(async () => null), stop: vi.fn() });
  return { FakeSfuClient, camera: source(), microphone: source() };
});

vi.mock('../../calls', () => ({
  SfuClient: media.FakeSfuClient,
  nativeCamera: media.camera,
  nativeMicrophone: media.microphone,
  useNativeMicrophone: () => ({ devices: [], selectedIndex: null, setSelectedIndex: vi.fn(), enabled: true, setEnabled: vi.fn(), audioStream: null, error: null, resumeContext: async () => undefined }),
  useNativeCamera: () => ({ devices: [], selectedIndex: null, setSelectedIndex: vi.fn(), enabled: false, setEnabled: vi.fn(), videoStream: null, running: false, error: null, ensureStream: async () => null }),
  useMediaDevices: () => ({ audioOutputId: '', audioOutputDevices: [], setSpeakerDevice: vi.fn() }),
  useLiveTranscription: () => ({ partial: '', active: false }),
  StreamVideo: () => null,
}));

const ORG = 'org-1';
const member: PermissionUser = {
  id: 'u-obs', organisationId: ORG, dataScopes: [], isSuperAdmin: false, roleName: 'Recruiter', roleCategory: 'administrative',
  permissions: ['interview.access', 'interview.interview.conduct', 'interview.interview.evaluate', 'interview.interview.edit-evaluation'],
};
const SESSION = { id: 's1', candidateId: 'c1', candidate: { name: 'Ada Lovelace' }, jobOpeningId: 'j1', jobOpening: { id: 'j1', title: 'Engineer' }, status: 'scheduled', durationMin: 30, scheduledAt: null };
const Q = (question: string, answer: string | null = null, sortOrder = 0): InterviewTranscriptEntry => ({ question, answer, sortOrder });

let transcript: InterviewTranscriptEntry[];
let joinAnswer: FakeAnswer;
let endAnswers: FakeAnswer[];
let session: typeof SESSION;
let sessions: () => FakeAnswer;

class FakeAudio {
  static played: string[] = [];
  private handlers = new Map<string, Array<() => void>>();
  duration = 1;
  constructor(public src: string) {}
  addEventListener(type: string, fn: () => void) {
    this.handlers.set(type, [...(this.handlers.get(type) ?? []), fn]);
  }
  async play() {
    FakeAudio.played.push(this.src);
    this.handlers.get('play')?.forEach((fn) => fn());
  }
  pause() {}
  removeAttribute() {}
}

beforeEach(() => {
  vi.useFakeTimers();
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
  transcript = [];
  joinAnswer = answer(200, { roomId: 's1', userId: 'u-obs', token: 'tok' });
  endAnswers = [];
  session = { ...SESSION };
  sessions = () => answer(200, [session]);
  FakeAudio.played = [];
  vi.stubGlobal('Audio', FakeAudio);
  let blobs = 0;
  URL.createObjectURL = () => `blob:speech-${++blobs}`;
  URL.revokeObjectURL = () => undefined;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  setActiveOrganisation(null);
});

function mount(sessionId: string | null = 's1') {
  const server = installFakeRoutes({
    'GET /auth/me': answer(200, { id: 'u-obs', firstName: 'Olive', lastName: 'Observer', email: 'olive@example.com' }),
    'GET /interview/sessions': () => sessions(),
    'GET /interview/candidates': answer(200, [{ id: 'c1', name: 'Ada Lovelace', email: 'ada@example.com', status: 'interview', applications: [] }]),
    'POST /interview/sessions/s1/ai/start': () => {
      transcript = [Q('Tell me about yourself.', null, 0), Q('Why this role?', null, 1), Q('Any questions?', null, 2)];
      return answer(200, {});
    },
    'GET /interview/sessions/s1/ai/transcript': () => answer(200, transcript),
    'GET /interview/sessions/s1/evaluations': answer(200, []),
    'POST /interview/sessions/s1/ai/join': () => joinAnswer,
    'GET /interview/sessions/s1/ai/state': answer(200, { state: 'in_progress' }),
    'POST /interview/sessions/s1/ai/action': (req) =>
      (req.body as { action: string }).action === 'end' ? (endAnswers.shift() ?? answer(200, { state: 'completed' })) : answer(200, { state: (req.body as { action: string }).action === 'pause' ? 'paused' : 'in_progress' }),
    'POST /ai/interview/speak': answer(200, { audioBase64: btoa('RIFF'), mimeType: 'audio/wav' }),
  });
  if (sessionId) setActiveView('ai-interview', { interviewSessionId: sessionId });
  else useAppStore.setState({ activeInterviewSessionId: null });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <PermissionProvider user={member}>{children}</PermissionProvider>
    </QueryClientProvider>
  );
  render(<AiInterviewPage />, { wrapper });
  return server;
}

/** Lets answers and effects settle, then moves the clock on. */
async function advance(ms = 0) {
  for (let i = 0; i < 5; i += 1) await act(() => vi.advanceTimersByTimeAsync(0));
  if (ms > 0) await act(() => vi.advanceTimersByTimeAsync(ms));
  for (let i = 0; i < 5; i += 1) await act(() => vi.advanceTimersByTimeAsync(0));
}

const progressText = () => screen.getByTestId('progress-text').textContent;

async function startInterview() {
  await advance();
  fireEvent.click(screen.getByRole('button', { name: T.start }));
  await advance();
}

it('a failed join leaves the room live in text mode, polling and ticking, and speaking the question', async () => {
  joinAnswer = answer(503, { message: 'Relay unavailable' });
  const server = mount();
  await startInterview();
  expect(server.to('POST /interview/sessions/s1/ai/start')).toHaveLength(1);
  expect(screen.getByText(/Voice channel unavailable \(.+\) — continuing in text mode\./)).toBeTruthy();
  expect(screen.getByText(T.title)).toBeTruthy();
  expect(progressText()).toBe('Question 1 of 3');

  const polls = server.to('GET /interview/sessions/s1/ai/state').length;
  await advance(MIC_WAIT_MS + 2_000);
  expect(server.to('GET /interview/sessions/s1/ai/state').length - polls).toBe(3);
  expect(media.FakeSfuClient.last!.join).not.toHaveBeenCalled();
  expect(FakeAudio.played).toEqual(['blob:speech-1']);
});

it('with a silent microphone the room joins after the wait without audio; questions are spoken once and told to the candidate', async () => {
  const server = mount();
  await startInterview();
  const sfu = media.FakeSfuClient.last!;
  expect(sfu.join).not.toHaveBeenCalled();
  await advance(MIC_WAIT_MS);
  expect(sfu.join).toHaveBeenCalledTimes(1);
  expect(sfu.join.mock.calls[0]).toEqual(['s1', 'Olive Observer', expect.objectContaining({ audioEnabled: false, videoEnabled: false, stream: null }), 'u-obs', 'tok']);

  act(() => sfu.set({ connected: true, participants: [{ id: 'p-cand', displayName: 'Ada', userId: 'c1' }] }));
  await advance();
  expect(sfu.sent.at(-1)).toEqual({ kind: 'ai_interview_question', index: 0, total: 3, question: 'Tell me about yourself.' });

  // Two polls of the same question speak it once; the next question is spoken when it becomes current.
  await advance(4_000);
  expect(server.to('POST /ai/interview/speak')).toHaveLength(1);
  transcript = [Q('Tell me about yourself.', 'I build engines.', 0), Q('Why this role?', null, 1), Q('Any questions?', null, 2)];
  await advance(2_000);
  expect(server.to('POST /ai/interview/speak').map((r) => r.body)).toEqual([{ text: 'Tell me about yourself.' }, { text: 'Why this role?' }]);
  expect(progressText()).toBe('Question 2 of 3');
  expect(sfu.sent.at(-1)).toEqual({ kind: 'ai_interview_question', index: 1, total: 3, question: 'Why this role?' });

  // Only the candidate's own "answer done" counts.
  act(() => sfu.fire({ from: 'p-other', displayName: 'Mallory', userId: 'u-mallory', data: { kind: 'candidate_answer_done' } }));
  act(() => sfu.fire({ from: 'p-cand', displayName: 'Ada', userId: 'c1', data: { kind: 'candidate_answer_done' } }));
  await advance();
  expect(screen.getAllByText(/Candidate finished answering/)).toHaveLength(1);

  transcript = transcript.map((e) => ({ ...e, answer: e.answer ?? 'Done.' }));
  await advance(2_000);
  expect(progressText()).toBe('Question 3 of 3');
  expect(sfu.sent.at(-1)).toEqual({ kind: 'ai_interview_state', state: 'complete' });
});

it('reopening a session in progress resumes without starting it again', async () => {
  session = { ...SESSION, status: 'in_progress' };
  transcript = [Q('Tell me about yourself.', 'Fine.', 0), Q('Why this role?', null, 1)];
  const server = mount();
  await advance();
  expect(screen.getByText(/already in progress/)).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: T.resume }));
  await advance();
  expect(server.to('POST /interview/sessions/s1/ai/start')).toHaveLength(0);
  expect(server.to('POST /interview/sessions/s1/ai/join')).toHaveLength(1);
  expect(progressText()).toBe('Question 2 of 2');
});

it('pause turns the button to Resume; ending stops the clock, leaves the room, and a failed end says so and ends again', async () => {
  endAnswers = [answer(500, { message: 'boom' })];
  const server = mount();
  await startInterview();
  fireEvent.click(screen.getByRole('button', { name: T.pause }));
  await advance();
  expect(server.to('POST /interview/sessions/s1/ai/action').at(-1)!.body).toEqual({ action: 'pause', reason: 'observer_intervention' });
  expect(screen.getByRole('button', { name: T.resumeAction })).toBeTruthy();

  await advance(65_000);
  fireEvent.click(screen.getByRole('button', { name: T.end }));
  await advance();
  const sfu = media.FakeSfuClient.last!;
  expect(sfu.leave).toHaveBeenCalled();
  expect(media.microphone.stop).toHaveBeenCalled();
  expect(media.camera.stop).toHaveBeenCalled();
  expect(screen.getByRole('button', { name: T.ended }).hasAttribute('disabled')).toBe(true);
  expect(screen.getByTestId('duration').textContent).toBe('01:05');
  expect(screen.getByRole('alert').textContent).toBe(T.endFailed);
  expect(screen.queryByText(T.savedNote)).toBeNull();

  const polls = server.to('GET /interview/sessions/s1/ai/state').length;
  await advance(10_000);
  expect(server.to('GET /interview/sessions/s1/ai/state')).toHaveLength(polls);
  expect(screen.getByTestId('duration').textContent).toBe('01:05');

  fireEvent.click(screen.getByRole('button', { name: T.endAgain }));
  await advance();
  expect(server.to('POST /interview/sessions/s1/ai/action').filter((r) => (r.body as { action: string }).action === 'end')).toHaveLength(2);
  expect(screen.getByText(T.savedNote)).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: T.continue }));
  expect(useAppStore.getState().activeView).toBe('interview');
});

it.each([
  ['no session selected', null, () => answer(200, [SESSION]), T.noSession],
  ['a session missing from the loaded list, already before starting', 's404', () => answer(200, [SESSION]), T.notFound],
])('%s', async (_name, id, list, heading) => {
  sessions = list;
  mount(id);
  await advance();
  expect(screen.getByText(heading)).toBeTruthy();
  expect(screen.getByRole('button', { name: T.back })).toBeTruthy();
});

it('a failed start shows the start-failure screen with the error', async () => {
  const server = mount();
  server.routes['POST /interview/sessions/s1/ai/start'] = answer(500, { message: 'No questions could be generated' });
  await startInterview();
  expect(screen.getByText(T.startFailed)).toBeTruthy();
  expect(screen.getByText(/No questions could be generated/)).toBeTruthy();
});

it('the Evaluation tab runs the AI evaluation, says when it fails, and submits a human review with empty fields as no value', async () => {
  session = { ...SESSION, status: 'in_progress' };
  transcript = [Q('Tell me about yourself.', 'Fine.', 0)];
  const server = mount();
  server.routes['POST /interview/sessions/s1/ai/evaluate'] = answer(500, { message: 'The model is busy' });
  server.routes['GET /interview/sessions/s1/evaluations'] = answer(200, [
    { id: 'e-h', sessionId: 's1', source: 'human', overallScore: 10 },
    { id: 'e-ai', sessionId: 's1', source: 'ai', technicalScore: 81.6, overallScore: 77, recommendation: 'strong_hire', comments: 'Solid answers.' },
  ]);
  server.routes['POST /interview/evaluations/e-ai/review'] = answer(200, {});
  await advance();
  fireEvent.click(screen.getByRole('button', { name: T.resume }));
  await advance();
  fireEvent.click(screen.getByRole('tab', { name: 'Evaluation' }));
  expect(screen.getByText('82 / 100')).toBeTruthy();
  expect(screen.getByText('strong hire')).toBeTruthy();

  fireEvent.click(screen.getByRole('button', { name: 'Generate AI evaluation' }));
  await advance();
  expect(screen.getByRole('alert').textContent).toMatch(/The model is busy/);

  fireEvent.change(screen.getByLabelText('Technical'), { target: { value: '' } });
  fireEvent.change(screen.getByLabelText('Culture fit'), { target: { value: '64' } });
  fireEvent.click(screen.getByRole('button', { name: 'Submit review' }));
  await advance();
  expect(server.to('POST /interview/evaluations/e-ai/review')[0]!.body).toEqual({
    technicalScore: null, communicationScore: null, problemSolvingScore: null, cultureFitScore: 64, overallScore: 77, recommendation: 'strong_hire', comments: 'Solid answers.',
  });
  expect(screen.getByText('Saved')).toBeTruthy();

  fireEvent.click(screen.getByRole('tab', { name: 'Summary' }));
  expect(screen.getByText('Solid answers.')).toBeTruthy();
  fireEvent.click(screen.getByRole('tab', { name: 'Skills Assessment' }));
  expect(screen.getByText(/Run resume screening/)).toBeTruthy();
});
