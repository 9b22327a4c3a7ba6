import { useMemo } from 'react';
import { usePeople } from '../../app/members';
import { EmptyDetails, Fact, PanelHeader, PersonRow, Section, detailsDateTime } from '../../app/details';
import type { DetailsSectionProps } from '../../app/manifest';
import { useAppStore } from '../../app/navigation';
import type { Meeting } from '../api';
import { presentParticipants } from '../lib/meeting_rules';
import { useMeeting, useMeetings } from '../queries';

/** "Recording" while a recording runs, else "Off". */
export const recordingText = (isRecording: boolean | null | undefined) => (isRecording ? 'Recording' : 'Off');

export const MEETING_DETAILS_TEXT = {
  meeting: 'Meeting details',
  voice: 'Voice room details',
  noMeeting: 'No meeting',
  select: 'Select a meeting to see its details.',
  section: 'Meeting',
  title: 'Title',
  status: 'Status',
  scheduled: 'Scheduled',
  recording: 'Recording',
  participants: (n: number) => `Participants (${n})`,
  guest: 'Guest',
};
const T = MEETING_DETAILS_TEXT;

export interface MeetingDetailsViewProps {
  kind: 'meeting' | 'voice';
  meeting: Meeting | undefined;
  nameOf(userId: string): string;
  roleOf?(userId: string): string;
}

/** What the panel shows of a meeting or voice room: its facts and the people in it now. */
export function MeetingDetailsView({ kind, meeting, nameOf, roleOf }: MeetingDetailsViewProps) {
  const heading = kind === 'voice' ? T.voice : T.meeting;
  if (!meeting) return (<><PanelHeader title={heading} /><EmptyDetails title={T.noMeeting} text={T.select} /></>);
  const present = presentParticipants(meeting);
  return (
    <>
      <PanelHeader title={heading} subtitle={meeting.title} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Section title={T.section}>
          <Fact label={T.title}>{meeting.title}</Fact>
          <Fact label={T.status}>{meeting.status}</Fact>
          <Fact label={T.scheduled}>{detailsDateTime(meeting.scheduledAt)}</Fact>
          <Fact label={T.recording}>{recordingText(meeting.isRecording)}</Fact>
        </Section>
        <Section title={T.participants(present.length)}>
          <ul data-testid="meeting-participants">
            {present.map((p, i) => (
              <PersonRow key={`${p.userId}-${i}`} name={p.guestName || nameOf(p.userId)} detail={p.guestName ? T.guest : roleOf?.(p.userId)} />
            ))}
          </ul>
        </Section>
      </div>
    </>
  );
}

/**
 * The active meeting, read on its own (with participants and recording); until that answers,
 * or when it cannot be read, the meeting list's cached record stands in.
 */
export function MeetingDetails({ view }: DetailsSectionProps) {
  const kind = view === 'voice' ? 'voice' : 'meeting';
  const activeMeetingId = useAppStore((s) => s.activeMeetingId);
  const one = useMeeting(activeMeetingId);
  const list = useMeetings(false);
  const meeting = activeMeetingId ? (one.data ?? list.data?.find((m) => m.id === activeMeetingId)) : undefined;
  const people = usePeople(useMemo(() => (meeting?.participants ?? []).filter((p) => !p.guestName).map((p) => p.userId), [meeting]));
  return <MeetingDetailsView kind={kind} meeting={meeting} nameOf={people.name} roleOf={people.role} />;
}
