/** Who else is in the relay room, and which of them a received stream or track belongs to. */

export interface RoomParticipant {
  /** The relay's participant id. */
  id: string;
  displayName: string;
  userId?: string;
}

export interface RemoteStreamEntry {
  /** A participant id, or "screen-" and the participant id for a shared screen. */
  participantId: string;
  stream: MediaStream;
}

/** A participant as the relay writes one. */
export interface WireParticipant {
  id?: unknown;
  participant_id?: unknown;
  display_name?: unknown;
  user_id?: unknown;
}

const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);

export function participantFromWire(wire: WireParticipant): RoomParticipant | null {
  const id = text(wire.id) ?? text(wire.participant_id);
  if (!id) return null;
  const userId = text(wire.user_id);
  return { id, displayName: text(wire.display_name) ?? '', ...(userId ? { userId } : {}) };
}

/** One entry per person: by user id when there is one, else by participant id; the first met is kept. */
export function dedupeParticipants(list: readonly RoomParticipant[]): RoomParticipant[] {
  const seen = new Set<string>();
  return list.filter((p) => {
    const key = p.userId ? `user:${p.userId}` : `peer:${p.id}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

export interface Self {
  participantId: string | null;
  userId: string | null;
}

export const isSelf = (p: { id: string; userId?: string }, self: Self) =>
  (self.participantId !== null && p.id === self.participantId) || (!!self.userId && p.userId === self.userId);

/** The participant a track id names: it begins with their id and "::", or ends with "-" and their id. */
export function participantOfTrackId(trackId: string, participants: readonly RoomParticipant[]): string | null {
  const owner = participants.find((p) => trackId.startsWith(`${p.id}::`) || trackId.endsWith(`-${p.id}`));
  return owner?.id ?? null;
}

/** The participant id of a received track, from its first stream and its own id. */
export function participantOfTrack(trackId: string, streamId: string | null, participants: readonly RoomParticipant[]): string {
  if (streamId && (streamId.startsWith('screen-') || participants.some((p) => p.id === streamId))) return streamId;
  return participantOfTrackId(trackId, participants) ?? streamId ?? trackId;
}

/** The participant id of a stream entry worked out again once the room's list is known. */
export function participantOfStream(stream: MediaStream, participants: readonly RoomParticipant[]): string {
  if (stream.id.startsWith('screen-')) return stream.id;
  if (participants.some((p) => p.id === stream.id)) return stream.id;
  for (const track of stream.getTracks()) {
    const owner = participantOfTrackId(track.id, participants);
    if (owner) return owner;
  }
  return stream.id;
}

/** The participant an entry belongs to: for a screen, the id after the prefix. */
export const ownerOf = (participantId: string) => (participantId.startsWith('screen-') ? participantId.slice('screen-'.length) : participantId);
