import { render, screen, within } from '@testing-library/react';
import { initialAppState, useAppStore, type ViewId } from '../../app/navigation';
import type { Meeting } from '../api';
import { MeetingDetails } from './meeting_details';

const reads = vi.hoisted(() => ({ one: undefined as Meeting | undefined, list: [] as Meeting[], askedFor: [] as (string | null | undefined)[] }));
vi.mock('../queries', async (original) => ({
  ...(await original<typeof import('../queries')>()),
  useMeeting: (id: string | null | undefined) => {
    reads.askedFor.push(id);
    return { data: id && reads.one?.id === id ? reads.one : undefined };
  },
  useMeetings: () => ({ data: reads.list }),
}));
vi.mock('../../app/members', async (original) => ({
  ...(await original<typeof import('../../app/members')>()),
  usePeople: () => ({ name: (id: string) => ({ 'u-mike': 'Mike Member', 'u-mona': 'Mona Manager', 'u-olivia': 'Olivia Owner' })[id] ?? 'Member', email: () => '', role: () => 'Member', external: () => false }),
}));

const standup: Meeting = {
  id: 'm1', title: 'Weekly standup', type: 'meeting', status: 'started', scheduledAt: '2026-03-04T09:30:00Z', isRecording: true,
  participants: [{ userId: 'u-mike' }, { userId: 'u-mona', leftAt: '2026-03-04T09:40:00Z' }, { userId: 'guest.1', guestName: 'Gina Guest', leftAt: null }, { userId: 'u-olivia', leftAt: null }],
};

/** The label and value of each row of the "Meeting" section. */
function facts(): Record<string, string> {
  const section = screen.getByRole('heading', { name: 'Meeting' }).closest('section')!;
  const rows = [...section.querySelectorAll('div')].filter((d) => d.children.length === 2 && d.children[0]!.tagName === 'SPAN');
  return Object.fromEntries(rows.map((r) => [r.children[0]!.textContent, r.children[1]!.textContent]));
}

function show(view: string, activeMeetingId: string | null) {
  useAppStore.setState({ ...initialAppState(), rightPanelOpen: true, activeView: view, activeMeetingId });
  render(<MeetingDetails view={view as ViewId} />);
}

describe('meeting details', () => {
  beforeEach(() => {
    reads.one = undefined;
    reads.list = [];
    reads.askedFor = [];
  });

  it.each([
    ['meeting', null, 'Meeting details'],
    ['voice', null, 'Voice room details'],
    ['meeting', 'gone', 'Meeting details'],
  ])('on the %s view with meeting %s says there is none to show', (view, id, heading) => {
    show(view, id);
    expect(screen.getByTestId('details-title').textContent).toBe(heading);
    screen.getByText('No meeting');
    screen.getByText('Select a meeting to see its details.');
  });

  it('shows the facts of the active meeting and lists only the people still in it', () => {
    reads.one = standup;
    show('meeting', 'm1');
    expect(reads.askedFor).toContain('m1');
    expect(screen.getByTestId('details-title').textContent).toBe('Meeting details');
    expect(facts()).toEqual({
      Title: 'Weekly standup',
      Status: 'started',
      Scheduled: new Date('2026-03-04T09:30:00Z').toLocaleString(undefined, { day: 'numeric', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' }),
      Recording: 'Recording',
    });
    screen.getByRole('heading', { name: 'Participants (3)' });
    const rows = within(screen.getByTestId('meeting-participants')).getAllByRole('listitem');
    expect(rows.map((row) => within(row).getByText(/ /).textContent)).toEqual(['Mike Member', 'Gina Guest', 'Olivia Owner']);
    within(rows[1]!).getByText('Guest');
    expect(screen.queryByText('Mona Manager')).toBeNull();
  });

  it.each([
    ['a recording runs', true, 'Recording'],
    ['no recording runs', false, 'Off'],
    ['the record says nothing of recording', undefined, 'Off'],
  ])('says "%s" in the Recording row', (_case, isRecording, text) => {
    reads.one = { ...standup, isRecording };
    show('voice', 'm1');
    expect(screen.getByTestId('details-title').textContent).toBe('Voice room details');
    expect(facts().Recording).toBe(text);
  });

  it('stands in the meeting list\'s record, without time or people, until the meeting itself is read', () => {
    reads.list = [{ id: 'm2', title: 'Planning', status: 'scheduled', scheduledAt: null }];
    show('meeting', 'm2');
    expect(facts()).toEqual({ Title: 'Planning', Status: 'scheduled', Scheduled: '—', Recording: 'Off' });
    screen.getByRole('heading', { name: 'Participants (0)' });
  });
});
