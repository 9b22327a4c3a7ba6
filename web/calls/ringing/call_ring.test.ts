import { CALL_RING_TIMEOUT_MS, CallRing, type CallRingEffects, type OutgoingCall } from './call_ring';

/** A ring over a fake clock: timers fire only when the test moves time on. */
function setUp(activeMeetingId: string | null = null) {
  let now = 0;
  const timers: Array<{ at: number; run: () => void; live: boolean }> = [];
  const log: unknown[][] = [];
  const state = { outgoing: null as OutgoingCall | null, autoJoin: null as string | null, active: activeMeetingId, ringback: 0, view: '' };
  const fx: CallRingEffects = {
    setTimer: (run, ms) => {
      const timer = { at: now + ms, run, live: true };
      timers.push(timer);
      return timer;
    },
    clearTimer: (handle) => void ((handle as { live: boolean } | null) && ((handle as { live: boolean }).live = false)),
    emit: (event, payload) => log.push(['emit', event, payload]),
    deliverLocal: (event, payload) => log.push(['local', event, payload]),
    startRingback: () => {
      state.ringback++;
      return () => void state.ringback--;
    },
    playHangup: (ms) => log.push(['hangup', ms]),
    setOutgoingCall: (call) => void (state.outgoing = call),
    postCallMessage: async (channelId, record) => log.push(['call-message', channelId, record]),
    endMeeting: async (id) => log.push(['end', id]),
    leaveMeeting: async (id) => log.push(['leave', id]),
    invalidate: (keys) => log.push(['invalidate', keys]),
    activeMeetingId: () => state.active,
    autoJoinMeetingId: () => state.autoJoin,
    setAutoJoinMeeting: (id) => void (state.autoJoin = id),
    leaveActiveCall: () => {
      state.active = null;
      state.view = 'home';
    },
    clearActiveCall: () => void (state.active = null),
    showUnavailable: (meetingId, ids) => log.push(['toast', meetingId, ids]),
  };
  const advance = (ms: number) => {
    now += ms;
    for (const timer of timers.filter((t) => t.live && t.at <= now)) {
      timer.live = false;
      timer.run();
    }
  };
  const events = (name: string) => log.filter((entry) => entry[0] === 'emit' && entry[1] === name).map((entry) => entry[2]);
  return { ring: new CallRing(fx), state, log, advance, events };
}

const ring = (userIds: string[]) => ({ meetingId: 'm1', userIds, kind: 'video' as const, title: 'Call', channelId: 'c1' });

describe('the outgoing ring', () => {
  it('rings out with the ring-back and shows the outgoing call', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann', 'bob']));
    expect(t.events('call.ring')).toEqual([ring(['ann', 'bob'])]);
    expect(t.state.ringback).toBe(1);
    expect(t.state.outgoing).toEqual({ meetingId: 'm1', kind: 'video', title: 'Call', channelId: 'c1', userIds: ['ann', 'bob'] });
  });

  it('one declines, the other does not answer in 30 s: cancelled, missed, hang-up, home', () => {
    const t = setUp('m1');
    t.ring.sendCallRing(ring(['ann', 'bob']));
    t.ring.onResponse({ meetingId: 'm1', userId: 'ann', response: 'declined' });
    t.advance(CALL_RING_TIMEOUT_MS - 1);
    expect(t.events('call.cancel')).toEqual([]);
    t.advance(1);
    expect(t.events('call.cancel')[0]).toEqual({ meetingId: 'm1', userIds: ['bob'], channelId: 'c1' });
    expect(t.log).toContainEqual(['local', 'call.ring.expired', { meetingId: 'm1', userIds: ['bob'] }]);
    expect(t.log).toContainEqual(['call-message', 'c1', { meetingId: 'm1', kind: 'video', status: 'missed' }]);
    expect(t.log).toContainEqual(['hangup', 1750]);
    expect(t.log).toContainEqual(['end', 'm1']);
    expect([t.state.ringback, t.state.outgoing, t.state.active, t.state.view]).toEqual([0, null, null, 'home']);
  });

  it('an accepted ring stops the ring-back at once and makes the call screen join', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann']));
    t.ring.onResponse({ meetingId: 'm1', userId: 'ann', response: 'accepted' });
    expect([t.state.ringback, t.state.outgoing, t.state.autoJoin]).toEqual([0, null, 'm1']);
    t.advance(CALL_RING_TIMEOUT_MS);
    expect(t.events('call.cancel')).toEqual([]);
    expect(t.log.some((e) => e[0] === 'hangup')).toBe(false);
  });

  it.each([
    ['everyone declines', (t: ReturnType<typeof setUp>) => ['ann', 'bob'].forEach((userId) => t.ring.onResponse({ meetingId: 'm1', userId, response: 'declined' })), 'declined'],
    ['no one can be reached', (t: ReturnType<typeof setUp>) => t.ring.onUnavailable({ meetingId: 'm1', userIds: ['ann', 'bob'] }), 'unavailable'],
    [
      'one declines and one cannot be reached',
      (t: ReturnType<typeof setUp>) => {
        t.ring.onUnavailable({ meetingId: 'm1', userIds: ['ann'] });
        t.ring.onResponse({ meetingId: 'm1', userId: 'bob', response: 'declined' });
      },
      'missed',
    ],
  ])('when %s the call ends at once as %s', (_name, act, status) => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann', 'bob']));
    act(t);
    expect(t.log).toContainEqual(['call-message', 'c1', { meetingId: 'm1', kind: 'video', status }]);
    expect(t.state.outgoing).toBeNull();
  });

  it('ignores an answer from someone who was not rung', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann']));
    t.ring.onResponse({ meetingId: 'm1', userId: 'mallory', response: 'accepted' });
    expect([t.state.ringback, t.state.autoJoin]).toEqual([1, null]);
    t.ring.onUnavailable({ meetingId: 'm1', userIds: ['mallory'] });
    expect(t.log.some((e) => e[0] === 'toast')).toBe(false);
  });

  it('a ring added to a running call rings without ring-back and only cancels its own callees', () => {
    const t = setUp('m1');
    t.ring.sendCallRing(ring(['cid']), { trackOutgoing: false });
    expect([t.state.ringback, t.state.outgoing]).toEqual([0, null]);
    t.advance(CALL_RING_TIMEOUT_MS);
    expect(t.events('call.cancel')).toEqual([{ meetingId: 'm1', userIds: ['cid'], channelId: 'c1' }]);
    expect(t.log.some((e) => e[0] === 'hangup')).toBe(false);
  });

  it('hanging up while it rings cancels the callees and records a missed call', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann', 'bob']));
    t.ring.sendCallCancel('m1');
    expect(t.events('call.cancel')).toEqual([{ meetingId: 'm1', userIds: ['ann', 'bob'], channelId: 'c1' }]);
    expect(t.log).toContainEqual(['call-message', 'c1', { meetingId: 'm1', kind: 'video', status: 'missed' }]);
    t.advance(CALL_RING_TIMEOUT_MS);
    expect(t.events('call.cancel')).toHaveLength(1);
  });

  it('a callee joining the meeting stops the ring without ending the call', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann']));
    t.ring.onParticipantJoined('m1', 'ann');
    t.advance(CALL_RING_TIMEOUT_MS);
    expect([t.state.ringback, t.state.outgoing, t.events('call.cancel')]).toEqual([0, null, []]);
  });

  it('the meeting ending forgets its ring and timers', () => {
    const t = setUp();
    t.ring.sendCallRing(ring(['ann']));
    t.ring.onMeetingEnded('m1');
    t.advance(CALL_RING_TIMEOUT_MS);
    expect([t.state.ringback, t.state.outgoing, t.events('call.cancel')]).toEqual([0, null, []]);
  });
});
