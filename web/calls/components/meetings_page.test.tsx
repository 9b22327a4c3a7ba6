import { fireEvent, render, screen } from '@testing-library/react';
import type { Meeting } from '../api';
import { calendarEntries, dayKey } from '../lib/meetings_page_rules';
import { MeetingCalendar, MeetingCard, type MeetingCardActions } from './meetings_page';

const NOW = new Date(2026, 2, 10, 12, 0).getTime();
const actions: MeetingCardActions = {
  canConduct: false,
  selfId: 'u1',
  nameOf: (id) => `Name ${id}`,
  copyLink: () => {},
  addToCalendar: () => {},
  emailInvite: () => {},
  summarise: () => {},
  end: () => {},
  ending: false,
  now: NOW,
};

it('a card of six members and two guests shows five avatars and +2; the host sees Start', () => {
  const m: Meeting = {
    id: 'm1',
    title: 'Planning',
    status: 'scheduled',
    createdBy: 'u1',
    joinCode: 'K7M2P4NQ',
    scheduledAt: new Date(NOW + 2 * 3_600_000).toISOString(),
    durationMinutes: 30,
    invitees: ['u2', 'u3', 'u4', 'u5', 'u6'].map((userId) => ({ userId })),
    participants: [{ userId: 'guest.a', guestName: 'A' }, { userId: 'guest.b' }],
  };
  render(<MeetingCard meeting={m} actions={actions} />);
  expect(screen.getAllByTitle(/^Name u/)).toHaveLength(5);
  expect(screen.getByText('+2')).toBeTruthy();
  expect(screen.getByText('In 2h')).toBeTruthy();
  expect(screen.getByText('Meeting · Code K7M2P4NQ')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Start' })).toBeTruthy();
});

it('the calendar marks a day with entries and selects and unselects it', () => {
  const at = new Date(2026, 2, 12, 9, 30).getTime();
  const events = calendarEntries([], [{ id: 'm1', title: 'Standup', status: 'scheduled', scheduledAt: new Date(at).toISOString() }]);
  const picked: Array<string | null> = [];
  const { rerender } = render(<MeetingCalendar events={events} selected={null} onSelect={(k) => picked.push(k)} now={NOW} />);
  const day = screen.getByTestId(`calendar-day-${dayKey(at)}`);
  expect(day.getAttribute('title')).toContain('Standup');
  fireEvent.click(day);
  rerender(<MeetingCalendar events={events} selected={dayKey(at)} onSelect={(k) => picked.push(k)} now={NOW} />);
  fireEvent.click(screen.getByTestId(`calendar-day-${dayKey(at)}`));
  expect(picked).toEqual([dayKey(at), null]);
  expect(screen.getAllByRole('button', { name: /^\d+$/ }).filter((b) => (b as HTMLButtonElement).disabled).length).toBeGreaterThan(0);
});
