import { useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { toast, toastError } from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { uploadFile } from '../../app/files';
import { getUserDisplayName } from '../../app/lib';
import { useUsers } from '../../app/query';
import { RealtimeContext } from '../../app/realtime';
import * as api from '../api';
import type { Meeting, MeetingMessage } from '../api';
import type { RoomEvent } from '../sfu/sfu_client';
import type { RoomParticipant } from '../sfu/participants';
import { useLiveTranscription } from '../transcription/use_live_transcription';
import { MeetingRecorder, recordedAudioStreams } from './meeting_recorder';
import { acceptsModeration, attendance, isLinkable, mediaStateOf, type MediaFlags, type ModerationEvent } from './room_rules';

export const ROOM_TEXT = {
  sendFailed: "Couldn't send your message. Please try again.",
  attachFailed: "Couldn't share the file. Please try again.",
  reactFailed: "Couldn't add your reaction.",
  editFailed: "Couldn't edit your message. Please try again.",
  deleteFailed: "Couldn't delete the message. Please try again.",
  handFailed: "Couldn't update raise hand",
  recordingFailed: "Couldn't update recording — please try again.",
  recorderFailed: "Screen recording couldn't start — server-side recording is still on.",
  saveFailed: "Couldn't save the screen recording",
  saved: 'Meeting recording saved',
  linkCopied: 'Meeting link copied to clipboard',
  cameraOn: 'The host turned on your camera',
  cameraOff: 'The host turned off your camera',
  micOn: 'The host unmuted your microphone',
  micOff: 'The host muted your microphone',
  askMic: 'The host asks you to unmute your microphone',
  askCamera: 'The host asks you to turn on your camera',
  allow: 'Allow',
  decline: 'Not now',
};

export const FLOAT_MS = 2500;
export const COPIED_MS = 2000;

export interface FloatingReaction {
  id: string;
  emoji: string;
  name: string;
}

export interface CallRoomInputs {
  user: User | null;
  meetingId: string;
  meeting: Meeting | null | undefined;
  connected: boolean;
  localStream: MediaStream | null;
  localAudioEnabled: boolean;
  remoteStreams: readonly { participantId: string; stream: MediaStream }[];
  participants: readonly RoomParticipant[];
  myParticipantId: string | null;
  isRecording: boolean;
  isHost: boolean;
  sendRoomEvent?: (data: Record<string, unknown> & { kind: string }) => void;
  onRoomEvent?: (handler: (event: RoomEvent) => void) => () => void;
  onSetAudioEnabled(on: boolean): void;
  onSetVideoEnabled(on: boolean): void;
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

/** Everything that happens between the people of a call: chat, reactions, hands, media state, moderation, recording. */
export function useCallRoom(input: CallRoomInputs) {
  const realtime = useContext(RealtimeContext);
  const queryClient = useQueryClient();
  const { meetingId, meeting, user } = input;
  const localUserId = user?.id ?? null;
  const localName = getUserDisplayName(user, 'Guest');

  const [messages, setMessages] = useState<MeetingMessage[]>([]);
  const [lastRead, setLastRead] = useState(() => Date.now());
  const [raisedHands, setRaisedHands] = useState<Set<string>>(new Set());
  const [screenSharingUsers, setScreenSharingUsers] = useState<Set<string>>(new Set());
  const [participantMedia, setParticipantMedia] = useState<Map<string, MediaFlags>>(new Map());
  const [floating, setFloating] = useState<FloatingReaction[]>([]);
  const shownReactions = useRef(new Set<string>());
  const [recording, setRecording] = useState(input.isRecording);
  const recorder = useRef<MeetingRecorder | null>(null);
  const [inviteLink, setInviteLink] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const [startedAt] = useState(() => Date.now());
  // The host may switch a member's microphone or camera off, but only asks to switch one on: the member answers.
  const [mediaRequest, setMediaRequest] = useState<'audio' | 'video' | null>(null);

  const latest = useRef(input);
  latest.current = input;

  useLiveTranscription({ meetingId, stream: input.localStream, speaker: localName, enabled: input.connected && input.localAudioEnabled });

  const userIds = useMemo(
    () => [...new Set([...(localUserId ? [localUserId] : []), ...input.participants.map((p) => p.userId).filter((id): id is string => !!id)])],
    [localUserId, input.participants],
  );
  const users = useUsers(userIds).data;
  const userMap = useMemo(() => new Map((users ?? []).map((u) => [u.id, u])), [users]);
  const nameOf = useCallback(
    (userId: string | null | undefined) => {
      if (!userId) return 'User';
      if (userId === localUserId) return localName;
      const p = latest.current.participants.find((q) => q.userId === userId);
      return p?.displayName || (userMap.get(userId) ? getUserDisplayName(userMap.get(userId)) : 'User');
    },
    [localUserId, localName, userMap],
  );

  const addMessage = useCallback((message: MeetingMessage) => {
    setMessages((list) => (list.some((m) => m.id === message.id) ? list : [...list, message]));
  }, []);

  const showReaction = useCallback(
    (id: string, emoji: string, userId: string | undefined) => {
      if (shownReactions.current.has(id)) return;
      shownReactions.current.add(id);
      setFloating((list) => [...list, { id, emoji, name: nameOf(userId) }]);
      setTimeout(() => setFloating((list) => list.filter((r) => r.id !== id)), FLOAT_MS);
    },
    [nameOf],
  );

  const stopLocalRecording = useCallback(async () => {
    const running = recorder.current;
    recorder.current = null;
    if (!running) return;
    try {
      const saved = await running.stop();
      if (saved) {
        toast.success(ROOM_TEXT.saved);
        void queryClient.invalidateQueries({ queryKey: ['meeting-recordings'] });
      }
    } catch (error) {
      toastError(error, ROOM_TEXT.saveFailed);
    }
  }, [queryClient]);

  // Opening: the chat's first page, the raised hands, the invite link of a linkable meeting.
  useEffect(() => {
    let gone = false;
    api
      .getMeetingMessages(meetingId)
      .then((page) => !gone && setMessages(page.items ?? []))
      .catch((error: unknown) => console.warn('Failed to load meeting messages', error));
    api
      .getMeetingRaiseHands(meetingId)
      .then((hands) => !gone && setRaisedHands(new Set(hands.filter((h) => h.raised).map((h) => h.userId))))
      .catch((error: unknown) => console.warn('Failed to load raise hands', error));
    return () => {
      gone = true;
    };
  }, [meetingId]);

  const linkable = isLinkable(meeting);
  useEffect(() => {
    if (!linkable) return;
    let gone = false;
    api
      .getMeetingShareLink(meetingId)
      .then((link) => !gone && setInviteLink(link.url))
      .catch(() => undefined);
    return () => {
      gone = true;
    };
  }, [meetingId, linkable]);

  // The hub's events of this meeting.
  useEffect(() => {
    if (!realtime) return;
    const send = (data: Record<string, unknown> & { kind: string }) => latest.current.sendRoomEvent?.(data);
    const mine = (p: Record<string, unknown>) => !p.meetingId || p.meetingId === meetingId;
    const on = (event: string, handler: (p: Record<string, unknown>) => void) =>
      realtime.onRealtimeEvent(event, (payload) => {
        const p = payload && typeof payload === 'object' ? (payload as Record<string, unknown>) : {};
        if (mine(p)) handler(p);
      });
    const offs = [
      on('meeting.chat.created', (p) => {
        if (!text(p.id)) return;
        const message = { ...(p as unknown as MeetingMessage), updatedAt: (p.createdAt as string) ?? null };
        addMessage(message);
        send({ kind: 'chat', message: { ...message, name: message.senderName || nameOf(message.userId) } });
      }),
      on('meeting.chat.updated', (p) => {
        const id = text(p.id);
        if (!id) return;
        setMessages((list) =>
          list.map((m) =>
            m.id !== id
              ? m
              : {
                  ...m,
                  ...(typeof p.content === 'string' ? { content: p.content } : {}),
                  ...(typeof p.updatedAt === 'string' ? { updatedAt: p.updatedAt } : {}),
                  ...('reactions' in p ? { reactions: (p.reactions as MeetingMessage['reactions']) ?? [] } : {}),
                },
          ),
        );
        send({ kind: 'chat_update', message: { id, content: p.content, updatedAt: p.updatedAt, reactions: p.reactions } });
      }),
      on('meeting.chat.deleted', (p) => {
        const id = text(p.id);
        if (!id) return;
        setMessages((list) => list.filter((m) => m.id !== id));
        send({ kind: 'chat_delete', messageId: id });
      }),
      on('meeting.reaction.created', (p) => {
        const id = text(p.id);
        const emoji = text(p.emoji);
        if (id && emoji) showReaction(id, emoji, text(p.userId) ?? undefined);
      }),
      on('meeting.raise_hand.changed', (p) => {
        const userId = text(p.userId);
        if (userId) setRaisedHands((set) => toggled(set, userId, p.raised === true));
      }),
      on('meeting.recording.changed', (p) => {
        const on = p.isRecording === true;
        setRecording(on);
        if (!on) void stopLocalRecording();
      }),
      on('meeting.screen.shared', (p) => {
        const userId = text(p.userId);
        if (userId) setScreenSharingUsers((set) => toggled(set, userId, p.isScreenSharing === true));
      }),
    ];
    return () => offs.forEach((off) => off());
  }, [realtime, meetingId, addMessage, showReaction, stopLocalRecording, nameOf]);

  // The relay's room events.
  const subscribeRoomEvents = input.onRoomEvent;
  useEffect(() => {
    if (!subscribeRoomEvents) return;
    return subscribeRoomEvents((event) => {
      const data = event.data;
      if (!data || typeof data !== 'object') return;
      const current = latest.current;
      switch (data.kind) {
        case 'media_state': {
          const key = event.userId ?? event.from;
          setParticipantMedia((map) => new Map(map).set(key, mediaStateOf(data)));
          break;
        }
        case 'moderate_media': {
          const order = acceptsModeration(data as ModerationEvent, event.userId, current.meeting?.createdBy, { userId: current.user?.id ?? null, participantId: current.myParticipantId });
          if (!order) return;
          if (order.enabled) {
            setMediaRequest(order.media);
            return;
          }
          setMediaRequest((asked) => (asked === order.media ? null : asked));
          if (order.media === 'video') {
            current.onSetVideoEnabled(false);
            toast.info(ROOM_TEXT.cameraOff);
          } else {
            current.onSetAudioEnabled(false);
            toast.info(ROOM_TEXT.micOff);
          }
          break;
        }
        case 'raise_hand': {
          const userId = text(data.userId) ?? event.userId;
          if (userId) setRaisedHands((set) => toggled(set, userId, data.raised === true));
          break;
        }
        case 'reaction': {
          const emoji = text(data.emoji);
          if (emoji) showReaction(text(data.id) ?? `room-${event.from}-${Date.now()}`, emoji, text(data.userId) ?? event.userId);
          break;
        }
        default:
          break;
      }
    });
  }, [subscribeRoomEvents, showReaction]);

  // The recorder hears everyone but a muted local member, following every change; closing the room saves what it holds.
  const feedRecorder = useCallback(() => {
    const now = latest.current;
    recorder.current?.updateAudioStreams(recordedAudioStreams({ stream: now.localStream, audioEnabled: now.localAudioEnabled }, now.remoteStreams));
  }, []);
  useEffect(feedRecorder);
  useEffect(
    () => () => {
      const running = recorder.current;
      recorder.current = null;
      running?.stop().catch((error: unknown) => console.warn('Failed to save screen recording on leave', error));
    },
    [],
  );

  const sendMessage = async (content: string, replyToId?: string | null) => {
    const trimmed = content.trim();
    if (!trimmed) return;
    try {
      addMessage(await api.createMeetingMessage(meetingId, { content: trimmed, replyToId: replyToId ?? null }));
    } catch (error) {
      console.warn('Failed to send message', error);
      toastError(error, ROOM_TEXT.sendFailed);
    }
  };

  const attachFile = async (file: File) => {
    try {
      const record = await uploadFile(file, { resourceType: 'meeting', resourceId: meetingId });
      const attachment = { fileId: record.id, name: record.originalName, mimeType: record.mimeType, size: record.size };
      addMessage(await api.createMeetingMessage(meetingId, { content: '', attachments: [attachment] }));
    } catch (error) {
      toastError(error, ROOM_TEXT.attachFailed);
    }
  };

  const toggleMessageReaction = async (messageId: string, emoji: string) => {
    try {
      const { reactions } = await api.reactToMeetingMessage(meetingId, messageId, emoji);
      setMessages((list) => list.map((m) => (m.id === messageId ? { ...m, reactions } : m)));
    } catch (error) {
      toastError(error, ROOM_TEXT.reactFailed);
    }
  };

  const editMessage = async (messageId: string, content: string) => {
    try {
      const answer = await api.updateMeetingMessage(meetingId, messageId, content);
      setMessages((list) => list.map((m) => (m.id === messageId ? { ...m, content: answer.content, updatedAt: answer.updatedAt } : m)));
    } catch (error) {
      toastError(error, ROOM_TEXT.editFailed);
      throw error;
    }
  };

  const deleteMessage = async (messageId: string) => {
    try {
      await api.deleteMeetingMessage(meetingId, messageId);
      setMessages((list) => list.filter((m) => m.id !== messageId));
    } catch (error) {
      toastError(error, ROOM_TEXT.deleteFailed);
    }
  };

  const sendReaction = async (emoji: string) => {
    try {
      const reaction = await api.createMeetingReaction(meetingId, emoji);
      showReaction(reaction.id, reaction.emoji, reaction.userId);
      input.sendRoomEvent?.({ kind: 'reaction', emoji: reaction.emoji, userId: reaction.userId, id: reaction.id });
    } catch (error) {
      console.warn('Failed to send reaction', error);
    }
  };

  const toggleHand = async () => {
    if (!localUserId) return;
    const raised = !raisedHands.has(localUserId);
    try {
      await api.updateMeetingRaiseHand(meetingId, raised);
    } catch (error) {
      toastError(error, ROOM_TEXT.handFailed);
      return;
    }
    setRaisedHands((set) => toggled(set, localUserId, raised));
    input.sendRoomEvent?.({ kind: 'raise_hand', userId: localUserId, raised });
  };

  const toggleRecording = async () => {
    if (!input.isHost) return;
    const next = !recording;
    setRecording(next);
    try {
      await api.setMeetingRecording(meetingId, next);
    } catch (error) {
      setRecording(!next);
      toastError(error, ROOM_TEXT.recordingFailed);
      return;
    }
    if (!next) {
      await stopLocalRecording();
      return;
    }
    const made = new MeetingRecorder({ meetingId, onCaptureEnded: () => void stopLocalRecording() });
    try {
      await made.start();
      recorder.current = made;
      // The screen picker may have been open a while: take the media state as it is now.
      feedRecorder();
    } catch {
      toast.error(ROOM_TEXT.recorderFailed);
    }
  };

  const answerMediaRequest = (allow: boolean) => {
    const asked = mediaRequest;
    setMediaRequest(null);
    if (!asked || !allow) return;
    if (asked === 'video') {
      input.onSetVideoEnabled(true);
      toast.info(ROOM_TEXT.cameraOn);
    } else {
      input.onSetAudioEnabled(true);
      toast.info(ROOM_TEXT.micOn);
    }
  };

  const moderate = (row: { key: string; userId?: string }, media: 'audio' | 'video', enabled: boolean) => {
    if (!input.isHost || !input.sendRoomEvent || row.key === 'self') return;
    input.sendRoomEvent({ kind: 'moderate_media', targetUserId: row.userId, participantId: row.key, media, enabled, by: localUserId });
    // Switching on is only asked for: the member's own media state says whether they agreed.
    if (enabled) return;
    const key = row.userId ?? row.key;
    setParticipantMedia((map) => {
      const before = map.get(key) ?? { audioEnabled: false, videoEnabled: false, screenSharing: false };
      return new Map(map).set(key, { ...before, [media === 'audio' ? 'audioEnabled' : 'videoEnabled']: enabled });
    });
  };

  const copyInviteLink = async () => {
    if (!inviteLink) return;
    await copyToClipboard(inviteLink);
    toast.success(ROOM_TEXT.linkCopied);
    setCopied(true);
    setTimeout(() => setCopied(false), COPIED_MS);
  };

  const chatUnread = messages.filter((m) => m.userId !== localUserId && new Date(m.createdAt).getTime() > lastRead).length;

  return {
    localName,
    localUserId,
    nameOf,
    userMap,
    messages,
    chatUnread,
    markChatRead: () => setLastRead(Date.now()),
    raisedHands,
    screenSharingUsers,
    participantMedia,
    floating,
    recording,
    inviteLink,
    copied,
    startedAt,
    attendance: attendance(meeting, localUserId, input.participants),
    sendMessage,
    attachFile,
    toggleMessageReaction,
    editMessage,
    deleteMessage,
    sendReaction,
    toggleHand,
    toggleRecording,
    moderate,
    mediaRequest,
    answerMediaRequest,
    copyInviteLink,
  };
}

function toggled(set: ReadonlySet<string>, id: string, on: boolean): Set<string> {
  const next = new Set(set);
  if (on) next.add(id);
  else next.delete(id);
  return next;
}

export type CallRoomModel = ReturnType<typeof useCallRoom>;
