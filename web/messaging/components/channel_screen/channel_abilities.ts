import type { Channel, ChannelRole } from '../../types';

/** What the viewer may do in a channel: organisation permissions together with the channel role. */

export const CHANNEL_PERMISSIONS = {
  send: 'collaboration.message.send',
  upload: 'collaboration.file.upload',
  edit: 'collaboration.message.edit',
  delete: 'collaboration.message.delete',
  manage: 'collaboration.channel.manage',
  deleteChannel: 'collaboration.channel.delete',
  create: 'collaboration.channel.create',
  view: 'collaboration.channel.view',
  meeting: 'collaboration.meeting.create',
  task: 'collaboration.task.create',
} as const;

export interface ChannelAbilities {
  send: boolean;
  upload: boolean;
  /** Edit own messages, pin and unpin. */
  edit: boolean;
  deleteOwn: boolean;
  deleteAny: boolean;
  manage: boolean;
  deleteChannel: boolean;
  createChannel: boolean;
  /**
   * Add people from the participants dialog. On a private channel this takes what the settings
   * take (a view permission alone would let any member open a private channel to anyone).
   */
  addParticipants: boolean;
  startCall: boolean;
  createTask: boolean;
}

export function channelRole(channel: Channel | null | undefined, viewerId: string | null): ChannelRole | null {
  if (!channel || !viewerId) return null;
  return channel.members.find((member) => member.userId === viewerId)?.role ?? null;
}

export function channelAbilities(
  can: (permission: string) => boolean,
  channel: Channel | null | undefined,
  viewerId: string | null,
): ChannelAbilities {
  const role = channelRole(channel, viewerId);
  const leads = role === 'owner' || role === 'moderator';
  const deletes = can(CHANNEL_PERMISSIONS.delete);
  const manage = can(CHANNEL_PERMISSIONS.manage) && leads;
  return {
    send: can(CHANNEL_PERMISSIONS.send),
    upload: can(CHANNEL_PERMISSIONS.upload),
    edit: can(CHANNEL_PERMISSIONS.edit),
    deleteOwn: deletes,
    deleteAny: deletes && leads,
    manage,
    deleteChannel: can(CHANNEL_PERMISSIONS.deleteChannel) && role === 'owner',
    createChannel: can(CHANNEL_PERMISSIONS.create),
    addParticipants: channel?.type === 'private' ? manage : can(CHANNEL_PERMISSIONS.view),
    startCall: can(CHANNEL_PERMISSIONS.meeting),
    createTask: can(CHANNEL_PERMISSIONS.task),
  };
}
