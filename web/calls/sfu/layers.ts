import { ACTIVE_SPEAKER_LEVEL, LAYER_CROWD } from './constants';

export type LayerRid = 'f' | 'h' | 'q';

/** The participant whose audio is loudest above the threshold, or null. */
export function activeSpeaker(levels: ReadonlyArray<{ participantId: string; level: number }>): string | null {
  let best: { participantId: string; level: number } | null = null;
  for (const entry of levels) if (entry.level > ACTIVE_SPEAKER_LEVEL && (!best || entry.level > best.level)) best = entry;
  return best?.participantId ?? null;
}

/** The layer a received video should be sent at: full for screens and the speaker, else half, quarter in a crowd. */
export function layerFor(participantId: string, speaker: string | null, otherParticipants: number): LayerRid {
  if (participantId.startsWith('screen-') || participantId === speaker) return 'f';
  return otherParticipants > LAYER_CROWD ? 'q' : 'h';
}
