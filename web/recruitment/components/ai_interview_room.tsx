/**
 * The AI interview room: starts (or resumes) the server's interviewer, joins the session's media
 * room, speaks each question through the avatar, polls the transcript, evaluations and the
 * interviewer's state while live, and lets the observer pause, resume or end it.
 */
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { Mic, MicOff, RefreshCw, Video, VideoOff } from 'lucide-react';
import { AiAvatar3D, AvatarFallbackFigure, INTERVIEWER_MODEL_URL, useAvatarSpeech, useVisemeWeights } from '@zentrova-one/avatar';
import { Badge, Button, Card, Skeleton, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { getUserDisplayName, SOUND_URLS } from '../../app/lib';
import { setActiveView, useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useMe } from '../../app/query';
import {
  nativeCamera, nativeMicrophone, SfuClient, StreamVideo, useLiveTranscription, useMediaDevices, useNativeCamera, useNativeMicrophone,
  type RoomEvent, type TranscriptLineOut,
} from '../../calls';
import * as api from '../api';
import {
  answerDoneCounts, audioIsLive, candidateParticipant, candidateStream, clockText, outOf100, progressSegments, progressText, roomEventFor,
  sessionLine, shownEvaluation, spacedState, transcriptProgress,
} from '../lib/ai_room';
import { initialsOf } from '../lib/labels';
import { interviewerVoice } from '../lib/interviewer_voice';
import { useAiTranscript, useApplicationScreening, useCandidates, useEvaluateAiInterview, useInterviewSessions, useSessionEvaluations } from '../queries';
import type { AiInterviewState, InterviewSession, MediaRoomTicket } from '../types';
import { ConversationTab, EvaluationTab, ROOM_TABS, SkillsTab, SummaryTab, type NoteLine, type RoomTab } from './ai_interview_tabs';
import { IntegrityReport } from './integrity_report';

export const ROOM_TEXT = {
  noSession: 'No interview session selected',
  noSessionNote: 'Open a session from the Interviews screen to start an AI interview.',
  back: 'Back to interviews',
  startFailed: 'Could not start the interview',
  startFallback: 'Could not start the interview — please try again.',
  voiceFallback: "Couldn't join the interview audio — continuing in text mode.",
  notFound: 'Interview session not found',
  notFoundNote: 'The session may have been removed or you may not have access to it.',
  heading: (name: string) => `AI Interview with ${name}`,
  resumeNote: 'This interview is already in progress. Join to resume the AI panel — questions, transcript and evaluation are preserved.',
  startNote: 'Starting generates the interview questions and opens the interview room. Nothing happens until you press Start.',
  start: 'Start interview',
  resume: 'Resume interview',
  backShort: 'Back',
  muteMic: 'Mute microphone',
  unmuteMic: 'Unmute microphone',
  cameraOff: 'Turn camera off',
  cameraOn: 'Turn camera on',
  microphone: 'Microphone',
  camera: 'Camera',
  speaker: 'Speaker',
  systemDefault: 'System default',
  testSpeaker: 'Test speaker',
  breadcrumb: 'Interviews',
  breadcrumbAi: 'AI Interview',
  interviewWith: (name: string) => `Interview with ${name}`,
  title: 'AI Interview Panel',
  tagline: 'Real conversations. Smarter hiring.',
  pause: 'Pause',
  resumeAction: 'Resume',
  end: 'End Interview',
  ended: 'Interview Ended',
  actionFailed: (action: string) => `Could not ${action} the interview.`,
  waitingCandidate: 'Waiting for candidate…',
  candidateLabel: 'Candidate',
  avatarLabel: 'Tivra (AI Interviewer)',
  speaking: 'Speaking…',
  listening: 'Listening…',
  waiting: 'Waiting…',
  goodConnection: 'Good Connection',
  micOn: 'Mic On',
  micQuiet: 'Mic Quiet',
  camOn: 'Camera On',
  camOff: 'Camera Off',
  controlsNote: 'Tivra controls question playback and captures finalized candidate speech automatically. Observer intervention is available only from the session controls.',
  voiceNotice: (reason: string) => `Voice channel unavailable (${reason}) — continuing in text mode.`,
  progress: 'Interview Progress',
  currentQuestion: 'Current Question',
  preparing: 'Preparing the next question…',
  liveAnalysis: 'Live Analysis',
  live: 'Live',
  off: 'Off',
  rerun: 'Re-run AI evaluation on the current transcript',
  scoresLater: 'Scores appear after the AI evaluation runs — it runs automatically when the interview ends, or use the refresh button once answers exist.',
  notes: 'AI Notes',
  notesEmpty: 'Transcript lines and captured answers will appear here as the interview progresses.',
  overview: 'Candidate Overview',
  answerDone: 'Candidate finished answering',
  evaluating: 'Running the AI evaluation on the captured transcript…',
  savedNote: 'The AI analysis and interview transcript have been saved.',
  endFailed: 'The interview could not be ended on the server — the AI interviewer may still be running.',
  endAgain: 'End again',
  duration: 'Duration',
  aiScore: 'AI Score',
  continue: 'Continue to Evaluation',
  evaluateFailed: 'Evaluation failed — please try again.',
};
const T = ROOM_TEXT;

/** Milliseconds the room waits for the microphone before joining without it. */
export const MIC_WAIT_MS = 4_000;
export const CLOCK_TICK_MS = 1_000;
export const POLL_MS = 2_000;

type RoomState = 'ready' | 'connecting' | 'live' | 'ended';

const toSessions = () => setActiveView('interview', { interviewTab: 'sessions' });

function Placeholders() {
  return (
    <div className="flex flex-col gap-3" data-testid="room-placeholders">
      <Skeleton className="h-10 w-full" />
      <Skeleton className="h-64 w-full" />
      <Skeleton className="h-24 w-full" />
    </div>
  );
}

function Notice({ title, text }: { title: string; text: string }) {
  return (
    <div className="mx-auto flex max-w-md flex-col items-center gap-3 py-16 text-center">
      <h2 className="text-lg font-semibold">{title}</h2>
      <p className="text-sm text-text-secondary">{text}</p>
      <Button variant="secondary" onClick={toSessions}>{T.back}</Button>
    </div>
  );
}

/** The page of view `ai-interview`, for the session the navigation selected. */
export function AiInterviewPage() {
  const sessionId = useAppStore((s) => s.activeInterviewSessionId);
  if (!sessionId) return <Notice title={T.noSession} text={T.noSessionNote} />;
  return <AiInterviewRoom key={sessionId} sessionId={sessionId} />;
}

function AiInterviewRoom({ sessionId }: { sessionId: string }) {
  const sessions = useInterviewSessions();
  const session = sessions.data?.find((s) => s.id === sessionId) ?? null;
  const [roomState, setRoomState] = useState<RoomState>('ready');
  const [startError, setStartError] = useState<string | null>(null);

  if (startError) return <Notice title={T.startFailed} text={startError} />;
  if (!session) {
    // A loaded list without the session says so at once, also before the room starts.
    if (sessions.isPending || (sessions.isFetching && !sessions.data)) return <Placeholders />;
    return <Notice title={T.notFound} text={T.notFoundNote} />;
  }
  return <RoomWithSession session={session} roomState={roomState} setRoomState={setRoomState} onStartError={setStartError} />;
}

interface RoomProps {
  session: InterviewSession;
  roomState: RoomState;
  setRoomState: (state: RoomState) => void;
  onStartError: (text: string) => void;
}

function RoomWithSession({ session, roomState, setRoomState, onStartError }: RoomProps) {
  const id = session.id;
  const can = usePermissions().can;
  const me = useMe().data;
  const observerName = getUserDisplayName(me, 'Interviewer');
  const candidates = useCandidates().data ?? [];
  const candidateRecord = candidates.find((c) => c.id === session.candidateId) ?? null;
  const candidateName = session.candidate?.name || candidateRecord?.name || 'Candidate';
  const application = candidateRecord?.applications?.find((a) => a.jobOpeningId === session.jobOpeningId) ?? null;
  const screening = useApplicationScreening(application?.id).data ?? null;
  const transcriptQuery = useAiTranscript(id);
  const transcript = useMemo(() => transcriptQuery.data ?? [], [transcriptQuery.data]);
  const evaluationsQuery = useSessionEvaluations(id);
  const evaluation = shownEvaluation(evaluationsQuery.data);
  const evaluate = useEvaluateAiInterview();
  const [evaluateError, setEvaluateError] = useState<string | null>(null);

  const mic = useNativeMicrophone();
  const camera = useNativeCamera();
  const outputs = useMediaDevices({ audioEnabled: false, videoEnabled: false });
  const [client] = useState(() => new SfuClient());
  const room = useSyncExternalStore(client.subscribe, client.getState, client.getState);

  const [starting, setStarting] = useState(false);
  const [voiceNotice, setVoiceNotice] = useState<string | null>(null);
  const [actionBusy, setActionBusy] = useState(false);
  const [actionNotice, setActionNotice] = useState<string | null>(null);
  const [clockSeconds, setClockSeconds] = useState(0);
  const [aiState, setAiState] = useState<AiInterviewState | null>(null);
  const [notes, setNotes] = useState<NoteLine[]>([]);
  const [ticket, setTicket] = useState<MediaRoomTicket | null>(null);
  const [micWaitOver, setMicWaitOver] = useState(false);
  const [activeTab, setActiveTab] = useState<RoomTab>('Conversation');
  const [ending, setEnding] = useState<'idle' | 'running' | 'failed' | 'done'>('idle');
  const joined = useRef(false);
  const lastSpoken = useRef('');
  const clockRef = useRef(0);
  clockRef.current = clockSeconds;

  const progress = transcriptProgress(transcript);
  const speech = useAvatarSpeech({ fetchAudio: interviewerVoice });
  const weights = useVisemeWeights(speech);

  // The microphone (and the camera, when on) start with the page; the room joins without audio when the microphone stays silent.
  useEffect(() => {
    if (nativeMicrophone.getSnapshot().enabled) void nativeMicrophone.ensureStream().catch(() => undefined);
    if (nativeCamera.getSnapshot().enabled) void nativeCamera.ensureStream().catch(() => undefined);
    const timer = setTimeout(() => setMicWaitOver(true), MIC_WAIT_MS);
    return () => clearTimeout(timer);
  }, []);

  // Leaving the page leaves the media room and stops the capture; the speech hook cancels itself.
  useEffect(
    () => () => {
      client.leave();
      client.dispose();
      nativeCamera.stop();
      nativeMicrophone.stop();
    },
    [client],
  );

  const start = async () => {
    if (starting) return;
    setStarting(true);
    setRoomState('connecting');
    try {
      if (session.status !== 'in_progress') {
        await api.startAiInterview(id, { interviewType: 'ai_video' });
        await transcriptQuery.refetch();
      }
      try {
        setTicket(await api.joinAiInterview(id));
      } catch (error) {
        setVoiceNotice(humanizeError(error, T.voiceFallback));
      }
      setRoomState('live');
    } catch (error) {
      onStartError(humanizeError(error, T.startFallback));
    } finally {
      setStarting(false);
    }
  };

  // The media room, once, when the ticket is there and the microphone is ready, failed, or waited for long enough.
  const speakerId = outputs.audioOutputId;
  useEffect(() => {
    if (!ticket || roomState !== 'live' || joined.current) return;
    if (!mic.audioStream && !mic.error && !micWaitOver) return;
    joined.current = true;
    void (async () => {
      await Promise.resolve(mic.resumeContext()).catch(() => undefined);
      const tracks: MediaStreamTrack[] = mic.audioStream && mic.enabled ? [...mic.audioStream.getAudioTracks()] : [];
      if (camera.enabled) tracks.push(...((await camera.ensureStream().catch(() => null))?.getVideoTracks() ?? []));
      const inputLabel = mic.selectedIndex !== null ? mic.devices[mic.selectedIndex]?.name : undefined;
      await client.join(
        ticket.roomId,
        observerName,
        {
          audioEnabled: mic.enabled && Boolean(mic.audioStream),
          videoEnabled: camera.enabled,
          audioInputLabel: inputLabel,
          audioOutputId: speakerId || undefined,
          stream: tracks.length > 0 ? new MediaStream(tracks) : null,
        },
        ticket.userId,
        ticket.token,
      );
    })().catch((error: unknown) => setVoiceNotice(humanizeError(error, T.voiceFallback)));
  }, [ticket, roomState, micWaitOver, mic, camera, client, observerName, speakerId]);

  // The clock and the polls run only while live.
  const refetchTranscript = transcriptQuery.refetch;
  const refetchEvaluations = evaluationsQuery.refetch;
  useEffect(() => {
    if (roomState !== 'live') return;
    const clock = setInterval(() => setClockSeconds((s) => s + 1), CLOCK_TICK_MS);
    const poll = setInterval(() => {
      void refetchTranscript();
      void refetchEvaluations();
      api.getAiInterviewState(id).then(setAiState, () => undefined);
    }, POLL_MS);
    return () => {
      clearInterval(clock);
      clearInterval(poll);
    };
  }, [roomState, id, refetchTranscript, refetchEvaluations]);

  // Each question is spoken once, when it becomes current.
  const currentText = progress.current?.question ?? '';
  const speak = speech.speak;
  useEffect(() => {
    if (roomState !== 'live' || !currentText || currentText === lastSpoken.current) return;
    lastSpoken.current = currentText;
    void speak(currentText);
  }, [roomState, currentText, speak]);

  // The candidate's client learns the current question (or completion) whenever the room or the question changes.
  const event = roomEventFor(progress);
  const eventKey = JSON.stringify(event);
  useEffect(() => {
    if (!room.connected || !event) return;
    client.sendRoomEvent(event);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [room.connected, room.participants.length, eventKey, client]);

  const candidate = candidateParticipant(room.participants, session.candidateId, me?.id ?? ticket?.userId);
  const candidateRef = useRef(candidate);
  candidateRef.current = candidate;
  useEffect(
    () =>
      client.onRoomEvent((e: RoomEvent) => {
        if (e.data?.kind !== 'candidate_answer_done' || !answerDoneCounts(e, candidateRef.current)) return;
        setNotes((list) => [...list, { time: clockText(clockRef.current), text: T.answerDone }]);
      }),
    [client],
  );

  const onCommitted = useCallback((lines: TranscriptLineOut[]) => {
    setNotes((list) => [...list, ...lines.map((l) => ({ time: clockText(clockRef.current), text: l.text, speaker: l.speaker }))]);
  }, []);
  const transcription = useLiveTranscription({ meetingId: id, stream: room.localStream, speaker: observerName, enabled: room.connected, onCommitted });

  const act = async (action: 'pause' | 'resume') => {
    setActionBusy(true);
    setActionNotice(null);
    try {
      setAiState(await api.sendAiInterviewAction(id, { action, reason: 'observer_intervention' }));
    } catch (error) {
      setActionNotice(humanizeError(error, T.actionFailed(action)));
    } finally {
      setActionBusy(false);
    }
  };

  const sendEnd = async () => {
    setEnding('running');
    try {
      setAiState(await api.sendAiInterviewAction(id, { action: 'end', reason: 'observer_terminated' }));
      setEnding('done');
      void refetchEvaluations();
      void refetchTranscript();
    } catch {
      setEnding('failed');
    }
  };

  const end = () => {
    setRoomState('ended');
    speech.cancel();
    client.leave();
    nativeCamera.stop();
    nativeMicrophone.stop();
    void sendEnd();
  };

  const runEvaluation = () => {
    setEvaluateError(null);
    evaluate.mutate(id, { onError: (error) => setEvaluateError(humanizeError(error, T.evaluateFailed)) });
  };

  if (roomState === 'ready') {
    return <StartScreen session={session} candidateName={candidateName} starting={starting} onStart={start} mic={mic} camera={camera} outputs={outputs} />;
  }
  if (roomState === 'connecting') return <Placeholders />;

  const stream = candidateStream(room.remoteStreams, candidate);
  const videoLive = Boolean(stream?.getVideoTracks().some((t) => t.enabled && t.readyState === 'live'));
  const audioLive = audioIsLive(stream);
  const ended = roomState === 'ended';
  const paused = aiState?.state === 'paused';
  const hasAnswers = progress.answered > 0;
  const canEvaluate = can('interview.interview.evaluate');
  const segments = progressSegments(progress);
  const evaluationRunning = ending === 'running' || evaluate.isPending;

  return (
    <div className="relative flex h-full flex-col gap-4 overflow-auto p-6">
      <nav className="flex gap-1 text-sm text-text-secondary" aria-label="Breadcrumb">
        <button type="button" className="hover:underline" onClick={toSessions}>{T.breadcrumb}</button>
        <span>›</span>
        <span>{T.breadcrumbAi}</span>
        <span>›</span>
        <span>{T.interviewWith(candidateName)}</span>
      </nav>
      <header className="flex flex-wrap items-center justify-between gap-3">
        <div>
          <h1 className="text-xl font-semibold">{T.title}</h1>
          <p className="text-sm text-text-secondary">{T.tagline}</p>
        </div>
        <div className="flex items-center gap-2">
          <Badge variant="secondary" data-testid="room-state">{spacedState(aiState?.state ?? roomState)}</Badge>
          <Button variant="secondary" disabled={ended || actionBusy} onClick={() => void act(paused ? 'resume' : 'pause')}>{paused ? T.resumeAction : T.pause}</Button>
          <Button variant="destructive" disabled={ended} onClick={end}>{ended ? T.ended : T.end}</Button>
        </div>
      </header>

      <div className="grid gap-4 lg:grid-cols-[1fr_320px]">
        <div className="flex flex-col gap-4">
          <div className="relative aspect-video overflow-hidden rounded-lg bg-slate-900 text-white">
            {videoLive && stream ? (
              <StreamVideo stream={stream} className="h-full w-full object-cover" />
            ) : (
              <div className="flex h-full flex-col items-center justify-center gap-2">
                <div className="flex h-20 w-20 items-center justify-center rounded-full bg-slate-700 text-2xl">{initialsOf(candidateName)}</div>
                {!candidate ? <p className="text-sm">{T.waitingCandidate}</p> : null}
              </div>
            )}
            {stream && !videoLive ? <StreamVideo stream={stream} className="hidden" muted={false} /> : null}
            <p className="absolute bottom-2 left-2 text-sm">{`${candidateName} · ${T.candidateLabel}`}</p>
            <div className="absolute right-2 top-2 flex w-40 flex-col overflow-hidden rounded-md bg-slate-800">
              <div className="h-32">
                <AiAvatar3D url={INTERVIEWER_MODEL_URL} weights={weights} speaking={speech.speaking} fallback={<AvatarFallbackFigure weights={weights} speaking={speech.speaking} />} />
              </div>
              <p className="px-2 text-xs">{T.avatarLabel}</p>
              <p className="px-2 pb-1 text-xs" data-testid="avatar-status">{speech.speaking ? T.speaking : audioLive ? T.listening : T.waiting}</p>
            </div>
            <div className="absolute bottom-2 right-2 flex gap-1">
              <Badge variant="secondary">{T.goodConnection}</Badge>
              <Badge variant="secondary">{audioLive ? T.micOn : T.micQuiet}</Badge>
              <Badge variant="secondary">{stream && stream.getVideoTracks().length > 0 ? T.camOn : T.camOff}</Badge>
            </div>
          </div>

          <div role="tablist" className="flex gap-1 border-b border-border">
            {ROOM_TABS.map((tab) => (
              <button
                key={tab}
                type="button"
                role="tab"
                aria-selected={activeTab === tab}
                className={cn('px-3 py-2 text-sm', activeTab === tab ? 'border-b-2 border-primary font-semibold' : 'text-text-secondary')}
                onClick={() => setActiveTab(tab)}
              >
                {tab}
              </button>
            ))}
          </div>
          <div role="tabpanel">
            {activeTab === 'Conversation' ? <ConversationTab transcript={transcript} notes={notes} partial={transcription.partial} /> : null}
            {activeTab === 'Evaluation' ? (
              <EvaluationTab
                evaluation={evaluation}
                hasAnswers={hasAnswers}
                canEvaluate={canEvaluate}
                canReview={can('interview.interview.edit-evaluation')}
                evaluating={evaluate.isPending}
                evaluateError={evaluateError}
                onEvaluate={runEvaluation}
              />
            ) : null}
            {activeTab === 'Skills Assessment' ? <SkillsTab screening={screening} /> : null}
            {activeTab === 'Integrity' ? <IntegrityReport sessionId={id} live={roomState === 'live'} /> : null}
            {activeTab === 'Summary' ? <SummaryTab evaluation={evaluation} /> : null}
          </div>
          <p className="text-xs text-text-secondary">{T.controlsNote}</p>
          {voiceNotice ? <p className="text-sm text-amber-700" role="status">{T.voiceNotice(voiceNotice)}</p> : room.error ? <p className="text-sm text-amber-700" role="status">{room.error}</p> : null}
          {actionNotice ? <p className="text-sm text-red-600" role="alert">{actionNotice}</p> : null}
        </div>

        <aside className="flex flex-col gap-3">
          <Card className="p-3">
            <h2 className="text-sm font-semibold">{T.progress}</h2>
            <p className="text-sm" data-testid="progress-text">{progressText(progress)}</p>
            <div className="mt-2 flex gap-1">
              {segments.map((s, i) => (
                <div key={i} data-segment={s} className={cn('h-1.5 flex-1 rounded', s === 'answered' ? 'bg-green-600' : s === 'current' ? 'bg-primary' : 'bg-slate-300')} />
              ))}
            </div>
          </Card>
          <Card className="p-3">
            <h2 className="text-sm font-semibold">{T.currentQuestion}</h2>
            <p className="text-sm" data-testid="current-question">{aiState?.currentQuestion?.question || progress.current?.question || T.preparing}</p>
          </Card>
          <Card className="p-3">
            <div className="flex items-center justify-between">
              <h2 className="text-sm font-semibold">{T.liveAnalysis}</h2>
              <div className="flex items-center gap-1">
                <Badge variant="secondary">{roomState === 'live' ? T.live : T.off}</Badge>
                {hasAnswers && canEvaluate ? (
                  <Button size="sm" variant="ghost" title={T.rerun} aria-label={T.rerun} disabled={evaluate.isPending} onClick={runEvaluation}><RefreshCw className="h-4 w-4" /></Button>
                ) : null}
              </div>
            </div>
            {evaluation ? (
              ([['Technical', evaluation.technicalScore], ['Communication', evaluation.communicationScore], ['Problem solving', evaluation.problemSolvingScore], ['Culture fit', evaluation.cultureFitScore], ['Overall', evaluation.overallScore]] as const).map(([label, score]) => (
                <div key={label} className="mt-1 text-xs">
                  <div className="flex justify-between"><span>{label}</span><span>{score == null ? '—' : `${Math.round(score)}%`}</span></div>
                  <div className="h-1.5 rounded bg-slate-200"><div className="h-1.5 rounded bg-primary" style={{ width: `${Math.min(100, Math.max(0, score ?? 0))}%` }} /></div>
                </div>
              ))
            ) : (
              <p className="text-xs text-text-secondary">{T.scoresLater}</p>
            )}
          </Card>
          <Card className="p-3">
            <div className="flex items-center justify-between">
              <h2 className="text-sm font-semibold">{T.notes}</h2>
              <Badge variant="secondary">{roomState === 'live' ? T.live : T.off}</Badge>
            </div>
            {notes.length === 0 ? (
              <p className="text-xs text-text-secondary">{T.notesEmpty}</p>
            ) : (
              notes.map((n, i) => <p key={i} className="text-xs">{n.speaker ? `${n.time} ${n.speaker}: ${n.text}` : `${n.time} ${n.text}`}</p>)
            )}
          </Card>
          <Card className="p-3">
            <h2 className="text-sm font-semibold">{T.overview}</h2>
            <div className="mt-2 flex items-center gap-2">
              <div className="flex h-9 w-9 items-center justify-center rounded-full bg-slate-200 text-sm">{initialsOf(candidateName)}</div>
              <div>
                <p className="text-sm font-medium">{candidateName}</p>
                <p className="text-xs text-text-secondary">{session.jobOpening?.title || 'Candidate'}</p>
              </div>
            </div>
            {[candidateRecord?.email ?? session.candidate?.email, candidateRecord?.phone, candidateRecord?.location].filter(Boolean).map((line) => <p key={line!} className="text-xs">{line}</p>)}
          </Card>
        </aside>
      </div>

      {ended ? (
        <div className="absolute inset-0 flex items-center justify-center bg-black/40" role="dialog" aria-label={T.ended}>
          <Card className="flex w-96 flex-col gap-3 p-6 text-center">
            <h2 className="text-lg font-semibold">{T.ended}</h2>
            {ending === 'failed' ? (
              <>
                <p className="text-sm text-red-600" role="alert">{T.endFailed}</p>
                <Button variant="destructive" onClick={() => void sendEnd()}>{T.endAgain}</Button>
              </>
            ) : (
              <p className="text-sm">{evaluationRunning ? T.evaluating : T.savedNote}</p>
            )}
            <div className="flex justify-around text-sm">
              <div><p className="text-text-secondary">{T.duration}</p><p data-testid="duration">{clockText(clockSeconds)}</p></div>
              <div><p className="text-text-secondary">{T.aiScore}</p><p>{evaluation?.overallScore != null ? outOf100(evaluation.overallScore) : '—'}</p></div>
            </div>
            <Button onClick={() => setActiveView('interview', { interviewTab: 'evaluations' })}>{T.continue}</Button>
          </Card>
        </div>
      ) : null}
    </div>
  );
}

interface StartScreenProps {
  session: InterviewSession;
  candidateName: string;
  starting: boolean;
  onStart: () => void;
  mic: ReturnType<typeof useNativeMicrophone>;
  camera: ReturnType<typeof useNativeCamera>;
  outputs: ReturnType<typeof useMediaDevices>;
}

/** Plays the notification sound on the chosen speaker; failures are ignored. */
function testSpeaker(outputId: string) {
  const audio = new Audio(SOUND_URLS.notification) as HTMLAudioElement & { setSinkId?: (id: string) => Promise<void> };
  void (async () => {
    if (outputId && audio.setSinkId) await audio.setSinkId(outputId);
    await audio.play();
  })().catch(() => undefined);
}

function StartScreen({ session, candidateName, starting, onStart, mic, camera, outputs }: StartScreenProps) {
  const resuming = session.status === 'in_progress';
  const selectClass = 'rounded-md border border-border bg-surface px-2 py-1 text-sm';
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-4 p-6">
      <h1 className="text-xl font-semibold">{T.heading(candidateName)}</h1>
      <p className="text-sm text-text-secondary">{sessionLine(session)}</p>
      <p className="text-sm">{resuming ? T.resumeNote : T.startNote}</p>
      {camera.enabled && camera.running && camera.videoStream ? <StreamVideo stream={camera.videoStream} className="aspect-video w-full rounded-lg bg-black object-cover" /> : null}
      <div className="flex gap-2">
        <Button variant="secondary" size="sm" title={mic.enabled ? T.muteMic : T.unmuteMic} aria-label={mic.enabled ? T.muteMic : T.unmuteMic} onClick={() => mic.setEnabled(!mic.enabled)}>
          {mic.enabled ? <Mic className="h-4 w-4" /> : <MicOff className="h-4 w-4" />}
        </Button>
        <Button variant="secondary" size="sm" title={camera.enabled ? T.cameraOff : T.cameraOn} aria-label={camera.enabled ? T.cameraOff : T.cameraOn} onClick={() => camera.setEnabled(!camera.enabled)}>
          {camera.enabled ? <Video className="h-4 w-4" /> : <VideoOff className="h-4 w-4" />}
        </Button>
      </div>
      <div className="grid grid-cols-3 gap-3">
        <label className="flex flex-col text-xs">
          {T.microphone}
          <select className={selectClass} value={mic.selectedIndex ?? ''} onChange={(e) => mic.setSelectedIndex(Number(e.target.value))}>
            {mic.devices.length === 0 ? <option value="">{T.systemDefault}</option> : mic.devices.map((d, i) => <option key={d.id} value={i}>{d.name}</option>)}
          </select>
        </label>
        <label className="flex flex-col text-xs">
          {T.camera}
          <select className={selectClass} value={camera.selectedIndex ?? ''} onChange={(e) => camera.setSelectedIndex(Number(e.target.value))}>
            {camera.devices.length === 0 ? <option value="">{T.systemDefault}</option> : camera.devices.map((d, i) => <option key={d.id} value={i}>{d.name}</option>)}
          </select>
        </label>
        <label className="flex flex-col text-xs">
          {T.speaker}
          <select className={selectClass} value={outputs.audioOutputId} onChange={(e) => outputs.setSpeakerDevice(e.target.value)}>
            <option value="">{T.systemDefault}</option>
            {outputs.audioOutputDevices.map((d) => <option key={d.deviceId} value={d.deviceId}>{d.label}</option>)}
          </select>
        </label>
      </div>
      <div>
        <Button variant="secondary" size="sm" onClick={() => testSpeaker(outputs.audioOutputId)}>{T.testSpeaker}</Button>
      </div>
      {mic.error ? <p className="text-sm text-red-600">{mic.error}</p> : null}
      {camera.error ? <p className="text-sm text-red-600">{camera.error}</p> : null}
      <div className="flex justify-end gap-2">
        <Button variant="secondary" onClick={toSessions}>{T.backShort}</Button>
        <Button onClick={onStart} disabled={starting}>{resuming ? T.resume : T.start}</Button>
      </div>
    </div>
  );
}
