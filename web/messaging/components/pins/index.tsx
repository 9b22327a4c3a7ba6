import type { User } from '../../../app/api/records';
import type { Message } from '../../types';

// Stand-in: the pin dialog and the pinned bar replace this file. The props are final.

export const PIN_DURATIONS = [
  { label: 'Forever', minutes: undefined },
  { label: '24 hours', minutes: 1440 },
  { label: '7 days', minutes: 10080 },
  { label: '30 days', minutes: 43200 },
] as const;

export interface PinMessageDialogProps {
  message: Message | null;
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  pending: boolean;
  confirm(options: { durationMinutes?: number; notify: boolean }): void;
  close(): void;
}

export function PinMessageDialog(_props: PinMessageDialogProps) {
  return null;
}

export interface PinnedMessagesBarProps {
  pinned: Message[];
  users: ReadonlyMap<string, User>;
  viewerId: string | null;
  select(message: Message): void;
}

export function PinnedMessagesBar(_props: PinnedMessagesBarProps) {
  return null;
}
