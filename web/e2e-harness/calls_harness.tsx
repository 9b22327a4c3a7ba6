/**
 * Test page for the call screens with made-up media (built by
 * vite.harness.config.ts, never part of the application build):
 *
 *   calls.html?view=room&people=5    the call room with that many others, each a drawn camera
 *   calls.html?view=room&people=0    the member alone
 *   calls.html?view=room&people=7&speakerEvery=1000
 *                                    the active speaker moves to the next person every second
 *   calls.html?view=prejoin          the prejoin screen
 *   calls.html?view=live&meeting=<id>#access=…&refresh=…&org=…
 *                                    a real call: the member joins at once through the
 *                                    development server and its media relay (add &prejoin=1 to
 *                                    pass the prejoin screen first)
 *   calls.html?view=recordings#access=…  the member's meeting recordings, to play one back
 *
 * Except in the live view, the meeting service is answered in the page and nothing is sent anywhere.
 */
import { StrictMode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../app/styles.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { Toaster } from '@zentrova-one/ui';
import { setTransport } from '../app/api';
import { setActiveOrganisation } from '../app/auth/active_organisation';
import { queryClient } from '../app/query/query_client';
import { wireUiKit } from '../app/ui_wiring';
import { storeSessionTokens } from '../app/auth/session';
import { useAppStore } from '../app/navigation/app_store';
import { RealtimeProvider } from '../app/realtime';
import { CallRoom, MeetingCallHost, MeetingRecordingsList, PrejoinScreen } from '../calls';

const params = new URLSearchParams(location.search);
// The live and recordings views talk to the development server as a signed-in member.
const live = params.get('view') === 'live' || params.get('view') === 'recordings';
const people = live ? 0 : Number(params.get('people') ?? '5');
const COLOURS = ['#3182ce', '#38a169', '#d69e2e', '#805ad5', '#e57c00', '#319795', '#b83280', '#5a67d8', '#dd6b20'];
const NAMES = ['Ann Park', 'Bo Chen', 'Cleo Diaz', 'Dev Rao', 'Eli Stone', 'Fay Wu', 'Gus Hale', 'Hana Mori', 'Ivo Lind'];

function drawnCamera(name: string, colour: string): MediaStream {
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 360;
  const context = canvas.getContext('2d')!;
  let t = 0;
  setInterval(() => {
    context.fillStyle = colour;
    context.fillRect(0, 0, 640, 360);
    context.fillStyle = 'rgba(255,255,255,0.85)';
    context.beginPath();
    context.arc(320 + Math.sin(t / 10) * 30, 150, 60, 0, Math.PI * 2);
    context.fill();
    context.font = '28px sans-serif';
    context.fillText(name, 24, 330);
    t += 1;
  }, 66);
  return canvas.captureStream(15);
}

if (!live) setTransport(async (request) => {
  const url = new URL(request.url);
  const body =
    url.pathname.endsWith('/messages') && request.method === 'GET'
      ? { items: [{ id: 'k1', userId: 'u1', senderName: 'Ann Park', content: 'Agenda is at www.example.com/agenda', attachments: [], reactions: [{ emoji: '👍', userId: 'u2' }], createdAt: new Date().toISOString() }] }
      : url.pathname.endsWith('/raise-hands')
        ? [{ userId: 'u2', raised: true }]
        : url.pathname.endsWith('/share-link')
          ? { url: 'https://zentrova.one/join/abc', expiresAt: '2027-01-01' }
          : [];
  return { status: 200, header: () => null, text: async () => JSON.stringify(body), blob: async () => new Blob() };
});
wireUiKit();

const meeting = {
  id: 'm1',
  title: 'Design review',
  status: 'started',
  type: 'meeting',
  createdBy: 'me',
  joinCode: 'ABCD2345',
  scheduledAt: new Date().toISOString(),
  durationMinutes: 45,
  invitees: [{ userId: 'u1' }, { userId: 'u2' }, { userId: 'u9' }],
};
const user = { id: 'me', email: 'mia@zentrova.one', firstName: 'Mia', lastName: 'Lopez' };
const participants = Array.from({ length: people }, (_, i) => ({ id: `p${i + 1}`, displayName: NAMES[i % NAMES.length]!, userId: `u${i + 1}` }));
const remoteStreams = participants.map((p, i) => ({ participantId: p.id, stream: drawnCamera(p.displayName, COLOURS[i % COLOURS.length]!) }));
const local = live ? null : drawnCamera('Mia Lopez', '#2d3748');

const speakerEvery = Number(params.get('speakerEvery') ?? '0');

/** The active speaker: the second person, or each in turn when the page is told to move it. */
function useActiveSpeaker(): string | null {
  const [turn, setTurn] = useState(1);
  useEffect(() => {
    if (!speakerEvery) return;
    const timer = setInterval(() => setTurn((t) => t + 1), speakerEvery);
    return () => clearInterval(timer);
  }, []);
  return participants.length ? participants[turn % participants.length]!.id : null;
}

function Page() {
  const activeSpeakerId = useActiveSpeaker();
  if (params.get('view') === 'recordings') return <MeetingRecordingsList meetings={[]} />;
  if (live) return <MeetingCallHost meetingId={params.get('meeting')} />;
  if (params.get('view') === 'prejoin') {
    return <PrejoinScreen meeting={meeting} user={user} callType="video" onJoin={() => undefined} onCancel={() => undefined} />;
  }
  return (
    <CallRoom
      user={user}
      title={meeting.title}
      meetingId="m1"
      meeting={meeting}
      localStream={local}
      localScreenStream={null}
      localVideoEnabled
      localAudioEnabled
      remoteStreams={remoteStreams}
      participants={participants}
      activeSpeakerId={activeSpeakerId}
      screenShareEnabled={false}
      isRecording={false}
      isHost
      myParticipantId="p-me"
      onLeave={() => undefined}
      onEnd={() => undefined}
      onToggleAudio={() => undefined}
      onToggleVideo={() => undefined}
      onToggleScreenShare={() => undefined}
      onSetAudioEnabled={() => undefined}
      onSetVideoEnabled={() => undefined}
    />
  );
}

let organisationId = 'org-1';

async function start() {
  if (live) {
    // A real call against the development server: the test signs in through the REST API and hands the tokens in the fragment.
    const fragment = new URLSearchParams(location.hash.slice(1));
    await storeSessionTokens({ accessToken: fragment.get('access') ?? '', refreshToken: fragment.get('refresh') ?? '', expiresIn: 900 });
    organisationId = fragment.get('org') ?? '';
    setActiveOrganisation(organisationId);
    history.replaceState(null, '', location.pathname + location.search);
    const meeting = params.get('meeting');
    useAppStore.setState({ activeMeetingId: meeting, activeCallKind: 'meeting', autoJoinMeetingId: params.get('prejoin') ? null : meeting });
  } else {
    setActiveOrganisation('org-1');
  }
  render();
}

const render = () => createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      {live ? (
        // Chat, hands and recording news reach a real call through the realtime hub.
        <RealtimeProvider organisationId={organisationId}>
          <Page />
        </RealtimeProvider>
      ) : (
        <Page />
      )}
      <Toaster />
    </QueryClientProvider>
  </StrictMode>,
);

void start();
