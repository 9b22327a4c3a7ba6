import { useEffect, useRef, useState } from 'react';
import { useAiFeatureEnabled } from '../../app/permissions';
import { LiveTranscription, type TranscriptLineOut, type TranscriptionState } from './live_transcription';

export interface LiveTranscriptionOptions {
  meetingId: string | null | undefined;
  stream: MediaStream | null | undefined;
  speaker: string;
  enabled?: boolean;
  onCommitted?: (lines: TranscriptLineOut[]) => void;
}

/**
 * Transcribes the member's microphone while the call runs and the
 * organisation allows it; any change of meeting, stream, speaker or policy
 * ends the run and starts a new one.
 */
export function useLiveTranscription({ meetingId, stream, speaker, enabled = true, onCommitted }: LiveTranscriptionOptions): TranscriptionState {
  const allowed = useAiFeatureEnabled('meetingTranscription');
  const [state, setState] = useState<TranscriptionState>({ partial: '', active: false });
  const committed = useRef(onCommitted);
  committed.current = onCommitted;
  const hasAudio = !!stream && stream.getAudioTracks().length > 0;

  useEffect(() => {
    if (!enabled || !meetingId || !stream || !hasAudio || !allowed) return;
    const run = new LiveTranscription({ meetingId, stream, speaker, onCommitted: (lines) => committed.current?.(lines), onChange: setState });
    return () => run.end();
  }, [enabled, meetingId, stream, hasAudio, speaker, allowed]);

  return state;
}
