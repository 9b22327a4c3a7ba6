import { toastError } from '@zentrova-one/ui';
import { useAiFeatureEnabled } from '../../permissions';
import { useUpdateUserPreferences, useUserPreferences } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { SectionFrame, Toggle } from './section_frame';

const T = SETTINGS_TEXT.meetings;

export function meetingPolicyNote(summaries: boolean, transcription: boolean): string | null {
  if (!summaries && !transcription) return T.bothOff;
  if (!transcription) return T.transcriptionOff;
  if (!summaries) return T.summariesOff;
  return null;
}

export function MeetingsSection() {
  const summaries = useAiFeatureEnabled('meetingSummaries');
  const transcription = useAiFeatureEnabled('meetingTranscription');
  const preferences = useUserPreferences();
  const update = useUpdateUserPreferences();
  const note = meetingPolicyNote(summaries, transcription);
  return (
    <SectionFrame title={T.title}>
      <Toggle
        label={T.aiMom}
        note={T.aiMomNote}
        checked={summaries && preferences.data?.aiMomEnabled !== false}
        disabled={!summaries || preferences.isLoading || update.isPending}
        onChange={(next) => update.mutate({ aiMomEnabled: next }, { onError: (e) => toastError(e, T.saveFailed) })}
      />
      {note && <p className="text-xs text-text-secondary">{note}</p>}
    </SectionFrame>
  );
}
