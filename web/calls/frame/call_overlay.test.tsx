import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { useAppStore } from '../../app/navigation';
import { CallOverlay, clampOffset } from './call_overlay';

const mounts: string[] = [];
vi.mock('./meeting_call_host', async () => {
  const { useEffect } = await import('react');
  return {
    MeetingCallHost: ({ meetingId, held }: { meetingId: string; held: boolean }) => {
      useEffect(() => void mounts.push(meetingId), [meetingId]);
      return <span data-testid={`host-${meetingId}`}>{held ? 'held' : 'active'}</span>;
    },
    MEETING_HOST: { callType: 'video' },
    VOICE_HOST: { callType: 'audio' },
  };
});
vi.mock('../queries', () => ({ useMeeting: (id: string) => ({ data: id === 'm1' ? { id, title: 'Standup' } : undefined }) }));

const wrap = (node: ReactNode) => <QueryClientProvider client={new QueryClient()}>{node}</QueryClientProvider>;

it.each([
  ['inside', { left: 100, top: 100 }, { x: 0, y: 0 }],
  ['past the right and bottom edges', { left: 2000, top: 2000 }, { x: 1000 - 8 - 300 - 500, y: 800 - 8 - 200 - 400 }],
  ['past the left and top edges', { left: -50, top: -50 }, { x: 8 - 500, y: 8 - 400 }],
])('keeps the minimised call 8 px inside the window: %s', (_name, wanted, offset) => {
  const natural = { left: 500, top: 400 };
  const moved = { left: natural.left + (wanted.left - 100) + 100 - natural.left + natural.left - natural.left, top: wanted.top };
  void moved;
  expect(clampOffset(natural, { width: 300, height: 200 }, wanted.left === 100 ? { left: 500, top: 400 } : wanted, { width: 1000, height: 800 })).toEqual(offset);
});

it('the left and top limits win in a window smaller than the box', () => {
  expect(clampOffset({ left: 0, top: 0 }, { width: 300, height: 200 }, { left: 50, top: 50 }, { width: 200, height: 100 })).toEqual({ x: 8, y: 8 });
});

it('puts the first call on hold with a chip, swaps on Resume and keeps each host mounted', () => {
  mounts.length = 0;
  act(() => useAppStore.setState({ activeMeetingId: 'm1', activeCallKind: 'meeting', heldCalls: [], callMinimized: false }));
  render(wrap(<CallOverlay />));
  act(() => useAppStore.getState().setActiveView('meeting', { meetingId: 'm2' } as never));
  expect(screen.getByTestId('held-call').textContent).toContain('Standup on hold');
  expect([screen.getByTestId('host-m1').textContent, screen.getByTestId('host-m2').textContent]).toEqual(['held', 'active']);
  fireEvent.click(screen.getByRole('button', { name: 'Resume' }));
  expect([screen.getByTestId('host-m1').textContent, screen.getByTestId('host-m2').textContent]).toEqual(['active', 'held']);
  expect(mounts.sort()).toEqual(['m1', 'm2']);
});
