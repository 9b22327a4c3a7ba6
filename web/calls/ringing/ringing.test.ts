import { QueryClient } from '@tanstack/react-query';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../../app/testing';
import type { OutgoingCall } from '../../app/realtime';
import { startMessaging } from '../../messaging';
import { pageRingEffects, ringingFor } from './ringing';

/**
 * The ring as the app wires it: calls' ring with the page's effects (sounds
 * silenced), and the call record posted through what messaging registers when
 * it starts.
 */

let requests: ReturnType<typeof installFakeTransport>;
let stopMessaging: () => void = () => {};
beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  requests = installFakeTransport(() => answer(200, {}));
});
afterEach(() => {
  stopMessaging();
  setActiveOrganisation(null);
});

function ring() {
  const clock = installFakeClock();
  const emitted: unknown[][] = [];
  let outgoing: OutgoingCall | null = null;
  const part = ringingFor(
    {
      client: new QueryClient(),
      organisationId: 'org-1',
      clock: clock.clock,
      emit: (event, payload) => emitted.push([event, payload]),
      deliverLocal: () => {},
      setOutgoingCall: (call) => void (outgoing = call),
    },
    (host) => ({ ...pageRingEffects(host), startRingback: () => () => {}, playHangup: () => {} }),
  );
  return { part, clock, emitted, outgoing: () => outgoing };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const posted = () => requests.filter((r) => r.method === 'POST').map((r) => [r.url.replace('http://localhost:3000', ''), r.body ? JSON.parse(String(r.body)) : undefined]);

describe('an outgoing call that nobody answers', () => {
  it('posts the missed-call record to its conversation and ends the meeting', async () => {
    stopMessaging = startMessaging();
    const t = ring();
    t.part.ringing!.sendCallRing({ meetingId: 'mt1', userIds: ['ann'], kind: 'audio', title: 'Call', channelId: 'c1' });
    expect(t.outgoing()?.meetingId).toBe('mt1');
    for (const timer of t.clock.liveTimers()) {
      timer.cancelled = true;
      timer.callback();
    }
    await settle();
    expect(posted()).toEqual([
      ['/messages', { channelId: 'c1', content: 'Missed voice call', type: 'call', metadata: { meetingId: 'mt1', kind: 'audio', status: 'missed' } }],
      ['/meetings/mt1/end', undefined],
    ]);
    expect(t.outgoing()).toBeNull();
  });

  it('declined by the callee: the record says so', async () => {
    stopMessaging = startMessaging();
    const t = ring();
    t.part.ringing!.sendCallRing({ meetingId: 'mt2', userIds: ['ann'], kind: 'video', title: 'Call', channelId: 'c1' });
    t.part.events!['call.response']!({ meetingId: 'mt2', userId: 'ann', response: 'declined' }, { client: new QueryClient(), organisationId: 'org-1', now: () => 0 });
    await settle();
    expect(posted()[0]).toEqual(['/messages', { channelId: 'c1', content: 'Call declined', type: 'call', metadata: { meetingId: 'mt2', kind: 'video', status: 'declined' } }]);
  });
});
