import { useEffect, useRef, useState } from 'react';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { setActiveView } from '../../../app/navigation';
import { useCreateTask } from '../../../projects';
import { useCreateChannel, useUpdateThreadParticipants } from '../../queries';
import type { Channel, Message } from '../../types';
import { useMessageFormatSeams } from '../format_seams';
import type { NewChannelRequest } from './channel_from_thread_dialog';
import { followedList, threadLink, threadTaskTitle, withIds } from './thread_rules';
import { ADD_PEOPLE_TEXT, CHANNEL_FROM_THREAD_TEXT, LINK_COPIED_MS, THREAD_TASK_TEXT } from './thread_text';

export type ThreadDialog = 'add-people' | 'channel' | 'task' | null;

/** The thread's actions and the state of their dialogs. */
export function useThreadActions(channelId: string, parent: Message, channel: Channel | undefined, participants: readonly string[], viewerId: string | null) {
  const [dialog, setDialog] = useState<ThreadDialog>(null);
  const [copied, setCopied] = useState(false);
  const [participantsError, setParticipantsError] = useState<string | null>(null);
  const [channelError, setChannelError] = useState<string | null>(null);
  const [taskError, setTaskError] = useState<string | null>(null);
  const updateParticipants = useUpdateThreadParticipants();
  const createChannel = useCreateChannel();
  const createTask = useCreateTask();
  const { copyToClipboard } = useMessageFormatSeams();
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (copiedTimer.current && clearTimeout(copiedTimer.current)), []);

  const open = (next: ThreadDialog) => {
    setParticipantsError(null);
    setChannelError(null);
    setDialog(next);
  };

  const setFollowing = (follow: boolean) => {
    if (!viewerId) return;
    updateParticipants.mutate({ parentId: parent.id, userIds: followedList(participants, viewerId, follow) });
  };

  const addPeople = async (userIds: string[]) => {
    setParticipantsError(null);
    try {
      await updateParticipants.mutateAsync({ parentId: parent.id, userIds: withIds(participants, userIds) });
      return true;
    } catch (error) {
      setParticipantsError(humanizeError(error, ADD_PEOPLE_TEXT.failed));
      return false;
    }
  };

  const makeChannel = async (request: NewChannelRequest) => {
    setChannelError(null);
    try {
      const created = await createChannel.mutateAsync({ ...request, workspaceId: channel?.workspaceId ?? null });
      setDialog(null);
      toast.success(CHANNEL_FROM_THREAD_TEXT.created(created.name));
      setActiveView('channel', { channelId: created.id });
    } catch (error) {
      setChannelError(humanizeError(error, CHANNEL_FROM_THREAD_TEXT.failed));
    }
  };

  /** Closes when the call ends either way; a failure is told by the shared toast and on the next opening. */
  const makeTask = async (projectId: string) => {
    setTaskError(null);
    try {
      await createTask.mutateAsync({ projectId, title: threadTaskTitle(parent.content), description: parent.content });
    } catch (error) {
      setTaskError(humanizeError(error, THREAD_TASK_TEXT.failed));
    } finally {
      setDialog(null);
    }
  };

  const copyLink = async () => {
    await copyToClipboard(threadLink(channelId, parent.id));
    setCopied(true);
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), LINK_COPIED_MS);
  };

  return {
    dialog, open, close: () => setDialog(null), copied, copyLink,
    setFollowing, followPending: updateParticipants.isPending,
    addPeople, participantsError,
    makeChannel, channelPending: createChannel.isPending, channelError,
    makeTask, taskPending: createTask.isPending, taskError,
  };
}
