import type { QueryKey } from '@tanstack/react-query';
import type { CallMediaKind, CallRingSignal, OutgoingCall, UnansweredStatus } from '../../app/realtime';

/**
 * The caller's side of an outgoing call: who is rung, who declined, who
 * cannot be reached, who joined; the ring-back; a 30-second time-out per
 * batch of callees; and how an unanswered call is finished. Plain logic over
 * injected effects, so a fake clock can walk it through a whole call.
 */

export const CALL_RING_TIMEOUT_MS = 30_000;
export const HANGUP_SOUND_MAX_MS = 1750;
export type { CallMediaKind, CallRingSignal, OutgoingCall, UnansweredStatus };

export interface CallRingEffects {
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
  emit(event: string, payload: unknown): void;
  /** Hands a local event to the registered handlers. */
  deliverLocal(event: string, payload: unknown): void;
  /** Starts the looped ring-back; answers its stop function. */
  startRingback(): () => void;
  playHangup(maxMs: number): void;
  setOutgoingCall(call: OutgoingCall | null): void;
  postCallMessage(channelId: string, record: { meetingId: string; kind: CallMediaKind; status: UnansweredStatus }): Promise<unknown>;
  endMeeting(meetingId: string): Promise<unknown>;
  leaveMeeting(meetingId: string): Promise<unknown>;
  invalidate(keys: QueryKey[]): void;
  activeMeetingId(): string | null;
  autoJoinMeetingId(): string | null;
  setAutoJoinMeeting(id: string | null): void;
  /** Clears the active call and returns to the home view. */
  leaveActiveCall(): void;
  clearActiveCall(): void;
  showUnavailable(meetingId: string, userIds: string[]): void;
}

interface RingRecord {
  userIds: string[];
  declined: Set<string>;
  unavailable: Set<string>;
  timer: unknown;
  stopRingback: () => void;
  channelId: string | null;
  kind: CallMediaKind;
  title: string;
}

const ignore = (promise: Promise<unknown>) => void promise.catch(() => {});

export class CallRing {
  private readonly records = new Map<string, RingRecord>();
  private readonly ringing = new Map<string, Set<string>>();
  private readonly joined = new Map<string, Set<string>>();
  private readonly batchTimers = new Map<string, Set<unknown>>();
  private outgoingMeetingId: string | null = null;

  constructor(private readonly fx: CallRingEffects) {}

  /** Ids still ringing for a meeting (for tests and screens). */
  ringingIds(meetingId: string): string[] {
    return [...(this.ringing.get(meetingId) ?? [])];
  }

  sendCallRing(ring: CallRingSignal, options: { trackOutgoing?: boolean } = {}): void {
    const track = options.trackOutgoing !== false;
    const { meetingId } = ring;
    const ids = [...new Set(ring.userIds)];
    if (track) this.joined.delete(meetingId);
    const ringing = this.setOf(this.ringing, meetingId);
    for (const id of ids) ringing.add(id);
    this.startBatchTimer(meetingId, ids, ring.channelId ?? null);
    if (!track) {
      this.fx.emit('call.ring', ring);
      return;
    }
    const previous = this.records.get(meetingId);
    if (previous) this.stopRecord(previous);
    const record: RingRecord = {
      userIds: [...new Set([...(previous?.userIds ?? []), ...ids])],
      declined: previous?.declined ?? new Set(),
      unavailable: previous?.unavailable ?? new Set(),
      stopRingback: this.fx.startRingback(),
      timer: null,
      channelId: ring.channelId ?? previous?.channelId ?? null,
      kind: ring.kind,
      title: ring.title,
    };
    record.timer = this.fx.setTimer(() => this.settle(meetingId), CALL_RING_TIMEOUT_MS);
    this.records.set(meetingId, record);
    this.outgoingMeetingId = meetingId;
    this.fx.setOutgoingCall({ meetingId, kind: record.kind, title: record.title, channelId: record.channelId, userIds: record.userIds });
    this.fx.emit('call.ring', ring);
  }

  /** The caller hangs up while it rings. */
  sendCallCancel(meetingId: string): void {
    const record = this.records.get(meetingId);
    const ringing = [...(this.ringing.get(meetingId) ?? [])];
    const ids = ringing.length ? ringing : (record?.userIds ?? []);
    if (ids.length === 0) return;
    this.fx.emit('call.cancel', { meetingId, userIds: ids, channelId: record?.channelId ?? null });
    this.clearBatches(meetingId);
    this.ringing.delete(meetingId);
    if (!record) return;
    this.dropRecord(meetingId);
    if ((this.joined.get(meetingId)?.size ?? 0) > 0) return;
    if (this.fx.activeMeetingId() === meetingId) this.fx.clearActiveCall();
    if (this.fx.autoJoinMeetingId() === meetingId) this.fx.setAutoJoinMeeting(null);
    ignore(this.fx.endMeeting(meetingId));
    if (record.channelId) ignore(this.fx.postCallMessage(record.channelId, { meetingId, kind: record.kind, status: 'missed' }));
  }

  /** A callee answered. Answers from someone this client did not ring are ignored. */
  onResponse(payload: { meetingId?: unknown; userId?: unknown; response?: unknown }): void {
    const { meetingId, userId, response } = payload;
    if (typeof meetingId !== 'string' || typeof userId !== 'string') return;
    const record = this.records.get(meetingId);
    const ringing = this.ringing.get(meetingId);
    if (!ringing?.has(userId) && !record?.userIds.includes(userId)) return;
    ringing?.delete(userId);
    const accepted = response === 'accepted';
    if (accepted) this.setOf(this.joined, meetingId).add(userId);
    if (!record) return;
    record.unavailable.delete(userId);
    if (accepted) {
      this.dropRecord(meetingId);
      if (this.fx.activeMeetingId() !== meetingId) this.fx.setAutoJoinMeeting(meetingId);
      return;
    }
    record.declined.add(userId);
    this.endWhenNobodyLeft(meetingId, record);
  }

  onUnavailable(payload: { meetingId?: unknown; userIds?: unknown }): void {
    const { meetingId } = payload;
    if (typeof meetingId !== 'string' || !Array.isArray(payload.userIds)) return;
    const record = this.records.get(meetingId);
    const ringing = this.ringing.get(meetingId);
    const ids = payload.userIds.filter((id): id is string => typeof id === 'string' && (ringing?.has(id) || record?.userIds.includes(id) === true));
    if (ids.length === 0) return;
    for (const id of ids) {
      ringing?.delete(id);
      record?.unavailable.add(id);
    }
    if (record) this.endWhenNobodyLeft(meetingId, record);
    this.fx.showUnavailable(meetingId, ids);
  }

  onParticipantJoined(meetingId: string, userId: string | undefined): void {
    const ringing = this.ringing.get(meetingId);
    if (userId) {
      ringing?.delete(userId);
      this.setOf(this.joined, meetingId).add(userId);
    }
    if (this.records.has(meetingId) && (ringing?.size ?? 0) === 0) this.dropRecord(meetingId);
  }

  /** The meeting ended (or its call did): forget everything about it. */
  onMeetingEnded(meetingId: string): void {
    this.dropRecord(meetingId);
    this.clearBatches(meetingId);
    this.ringing.delete(meetingId);
    this.joined.delete(meetingId);
  }

  /** Stops every timer and sound (the connection closes). */
  dispose(): void {
    for (const id of [...this.records.keys()]) this.dropRecord(id);
    for (const id of [...this.batchTimers.keys()]) this.clearBatches(id);
  }

  private setOf(map: Map<string, Set<string>>, meetingId: string): Set<string> {
    let set = map.get(meetingId);
    if (!set) map.set(meetingId, (set = new Set()));
    return set;
  }

  private startBatchTimer(meetingId: string, ids: string[], channelId: string | null): void {
    const timers = this.batchTimers.get(meetingId) ?? new Set<unknown>();
    this.batchTimers.set(meetingId, timers);
    const handle = this.fx.setTimer(() => {
      timers.delete(handle);
      this.onBatchExpired(meetingId, ids, channelId);
    }, CALL_RING_TIMEOUT_MS);
    timers.add(handle);
  }

  private onBatchExpired(meetingId: string, ids: string[], channelId: string | null): void {
    const ringing = this.ringing.get(meetingId);
    const expired = ids.filter((id) => ringing?.has(id));
    for (const id of expired) ringing!.delete(id);
    if (expired.length) {
      const record = this.records.get(meetingId);
      this.fx.emit('call.cancel', { meetingId, userIds: expired, channelId: record?.channelId ?? channelId });
      this.fx.deliverLocal('call.ring.expired', { meetingId, userIds: expired });
    }
    this.settle(meetingId);
  }

  /** With a ring record and no one left ringing: drop it, and finish the call when no one joined. */
  private settle(meetingId: string): void {
    const record = this.records.get(meetingId);
    if (!record || (this.ringing.get(meetingId)?.size ?? 0) > 0) return;
    this.dropRecord(meetingId);
    if ((this.joined.get(meetingId)?.size ?? 0) === 0) this.endUnanswered(meetingId, record);
  }

  private endWhenNobodyLeft(meetingId: string, record: RingRecord): void {
    const answered = record.userIds.every((id) => record.declined.has(id) || record.unavailable.has(id));
    const ringing = this.ringing.get(meetingId)?.size ?? 0;
    const joined = this.joined.get(meetingId)?.size ?? 0;
    if (!answered || ringing > 0 || joined > 0) return;
    this.dropRecord(meetingId);
    this.endUnanswered(meetingId, record);
  }

  private endUnanswered(meetingId: string, record: RingRecord): void {
    const status = unansweredStatus(record);
    const ringing = [...(this.ringing.get(meetingId) ?? [])];
    this.fx.emit('call.cancel', { meetingId, userIds: ringing.length ? ringing : record.userIds, channelId: record.channelId });
    this.clearBatches(meetingId);
    this.ringing.delete(meetingId);
    this.joined.delete(meetingId);
    if (record.channelId) ignore(this.fx.postCallMessage(record.channelId, { meetingId, kind: record.kind, status }));
    this.fx.playHangup(HANGUP_SOUND_MAX_MS);
    ignore(this.fx.endMeeting(meetingId).catch(() => this.fx.leaveMeeting(meetingId)));
    this.fx.invalidate([['meetings'], ['meeting', meetingId], ['calendar-events']]);
    if (this.fx.autoJoinMeetingId() === meetingId) this.fx.setAutoJoinMeeting(null);
    if (this.fx.activeMeetingId() === meetingId) this.fx.leaveActiveCall();
  }

  private stopRecord(record: RingRecord): void {
    this.fx.clearTimer(record.timer);
    record.stopRingback();
  }

  private dropRecord(meetingId: string): void {
    const record = this.records.get(meetingId);
    if (!record) return;
    this.stopRecord(record);
    this.records.delete(meetingId);
    if (this.outgoingMeetingId === meetingId) {
      this.outgoingMeetingId = null;
      this.fx.setOutgoingCall(null);
    }
  }

  private clearBatches(meetingId: string): void {
    for (const handle of this.batchTimers.get(meetingId) ?? []) this.fx.clearTimer(handle);
    this.batchTimers.delete(meetingId);
  }
}

/** "unavailable" when no one could be reached, "declined" when everyone declined, else "missed". */
export function unansweredStatus(record: { userIds: string[]; declined: Set<string>; unavailable: Set<string> }): UnansweredStatus {
  if (record.userIds.length && record.userIds.every((id) => record.unavailable.has(id))) return 'unavailable';
  if (record.userIds.length && record.userIds.every((id) => record.declined.has(id))) return 'declined';
  return 'missed';
}
