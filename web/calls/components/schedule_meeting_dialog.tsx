import { useMemberDirectory } from '../../app/members';
import { CreateRecordDialog, scheduledTime } from '../../app/create';
import type { CreateDialogProps } from '../../app/manifest';
import { createMeeting } from '../api';
import { meetingViewOf } from '../lib/meeting_rules';

export const SCHEDULE_MEETING_TEXT = { title: 'Schedule meeting', description: 'Start an instant meeting or schedule one for later.' };

/** "Schedule meeting": start one now or at a chosen time with invitees; then the meeting (or voice room). */
export function ScheduleMeetingDialog({ onClose }: CreateDialogProps) {
  const directory = useMemberDirectory();
  return (
    <CreateRecordDialog
      layout="meeting"
      texts={SCHEDULE_MEETING_TEXT}
      directory={directory}
      onClose={onClose}
      create={async (form, workspaceId) => {
        const at = scheduledTime(form);
        const made = await createMeeting({
          title: form.name.trim(),
          description: form.description.trim(),
          workspaceId,
          scheduledAt: at === null ? null : new Date(at).toISOString(),
          inviteeIds: form.memberIds,
          call: false,
        });
        return { view: meetingViewOf(made), params: { meetingId: made.id } };
      }}
    />
  );
}
