import type { RemoteStreamEntry, RoomParticipant } from '../sfu/participants';
import type { MediaFlags } from './room_rules';

/** The tiles of the call layout, their order, the featured one and the gallery grid. */

export interface Tile {
  tileKey: string;
  participantId: string;
  userId?: string;
  name: string;
  stream: MediaStream | null;
  nativeStream?: MediaStream | null;
  isLocal: boolean;
  isScreenTile: boolean;
  videoEnabled: boolean;
  audioOn: boolean;
  isSpeaking: boolean;
  isHost: boolean;
  isScreenSharing: boolean;
  raisedHand: boolean;
}

const liveEnabled = (stream: MediaStream, kind: 'audio' | 'video') =>
  stream.getTracks().some((t) => t.kind === kind && t.enabled && !t.muted && t.readyState !== 'ended');

export interface TileInputs {
  remoteStreams: readonly RemoteStreamEntry[];
  participants: readonly RoomParticipant[];
  participantMedia: ReadonlyMap<string, MediaFlags>;
  activeSpeakerId: string | null;
  meetingCreator?: string;
  raisedHands: ReadonlySet<string>;
  screenSharingUsers: ReadonlySet<string>;
  local: {
    userId: string | null;
    name: string;
    stream: MediaStream | null;
    nativeStream: MediaStream | null;
    videoEnabled: boolean;
    audioEnabled: boolean;
    isHost: boolean;
  };
}

export function buildTiles(input: TileInputs): Tile[] {
  const byId = new Map(input.participants.map((p) => [p.id, p]));
  const screens: Tile[] = input.remoteStreams
    .filter((e) => e.participantId.startsWith('screen-'))
    .map((e) => {
      const sharer = byId.get(e.participantId.slice('screen-'.length));
      return {
        tileKey: e.participantId,
        participantId: e.participantId,
        ...(sharer?.userId ? { userId: sharer.userId } : {}),
        name: sharer?.displayName || 'Screen',
        stream: e.stream,
        isLocal: false,
        isScreenTile: true,
        videoEnabled: true,
        audioOn: false,
        isSpeaking: false,
        isHost: !!sharer?.userId && sharer.userId === input.meetingCreator,
        isScreenSharing: true,
        raisedHand: false,
      };
    });
  const local = input.local;
  const self: Tile = {
    tileKey: 'self',
    participantId: 'self',
    ...(local.userId ? { userId: local.userId } : {}),
    name: local.name,
    stream: local.stream,
    nativeStream: local.nativeStream,
    isLocal: true,
    isScreenTile: false,
    videoEnabled: local.videoEnabled,
    audioOn: local.audioEnabled,
    isSpeaking: false,
    isHost: local.isHost,
    isScreenSharing: !!local.userId && input.screenSharingUsers.has(local.userId),
    raisedHand: !!local.userId && input.raisedHands.has(local.userId),
  };
  const cameras: Tile[] = input.remoteStreams
    .filter((e) => !e.participantId.startsWith('screen-'))
    .map((e) => {
      const p = byId.get(e.participantId);
      const media = input.participantMedia.get(p?.userId ?? '') ?? input.participantMedia.get(e.participantId);
      return {
        tileKey: e.participantId,
        participantId: e.participantId,
        ...(p?.userId ? { userId: p.userId } : {}),
        name: p?.displayName || 'Participant',
        stream: e.stream,
        isLocal: false,
        isScreenTile: false,
        videoEnabled: media ? media.videoEnabled : liveEnabled(e.stream, 'video'),
        audioOn: media ? media.audioEnabled : liveEnabled(e.stream, 'audio'),
        isSpeaking: e.participantId === input.activeSpeakerId,
        isHost: !!p?.userId && p.userId === input.meetingCreator,
        isScreenSharing: !!p?.userId && input.screenSharingUsers.has(p.userId),
        raisedHand: !!p?.userId && input.raisedHands.has(p.userId),
      };
    });
  // The local tile first, then those speaking, otherwise in arrival order (a stable sort keeps it).
  const ordered = [...cameras].sort((a, b) => Number(b.isSpeaking) - Number(a.isSpeaking));
  return [...screens, self, ...ordered];
}

/** The large tile without a stage: a screen, else the pinned, else the speaker, else the second, else the first. */
export function featuredTile(tiles: readonly Tile[], pinnedKey: string | null): Tile | null {
  return (
    tiles.find((t) => t.isScreenTile) ??
    (pinnedKey ? tiles.find((t) => t.tileKey === pinnedKey) : undefined) ??
    tiles.find((t) => t.isSpeaking) ??
    tiles[1] ??
    tiles[0] ??
    null
  );
}

export const GRID_GAP = 12;
export const PAGE_SIZE = 8;
const RATIO = 16 / 9;

export interface GridSize {
  columns: number;
  rows: number;
  tileWidth: number;
  tileHeight: number;
}

/** The columns and tile size that give n tiles the largest 16:9 area in W × H, in at most two rows. */
export function gridFor(n: number, width: number | null, height: number | null): GridSize {
  const count = Math.max(1, n);
  let columns: number;
  if (width === null || height === null) {
    columns = Math.min(4, Math.max(1, Math.ceil(count / 2)));
  } else {
    let best = -1;
    columns = 1;
    for (let c = 1; c <= Math.min(4, count); c++) {
      const r = Math.ceil(count / c);
      if (r > 2) continue;
      const side = Math.min((width - (c - 1) * GRID_GAP) / c, RATIO * ((height - (r - 1) * GRID_GAP) / r));
      const area = (side * side) / RATIO;
      if (area > best) {
        best = area;
        columns = c;
      }
    }
  }
  const rows = Math.ceil(count / columns);
  const tileWidth = width === null || height === null ? 0 : Math.max(0, Math.min((width - (columns - 1) * GRID_GAP) / columns, ((height - (rows - 1) * GRID_GAP) / rows) * RATIO));
  return { columns, rows, tileWidth, tileHeight: (tileWidth * 9) / 16 };
}

export function pageLabel(page: number, total: number): string {
  const first = page * PAGE_SIZE + 1;
  const last = Math.min(total, first + PAGE_SIZE - 1);
  return `${first}–${last} of ${total}`;
}
