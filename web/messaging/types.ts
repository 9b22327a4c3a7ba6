/** Records of conversations as the server answers them. */

export type ChannelType = 'public' | 'private' | 'direct';
export type ChannelRole = 'owner' | 'moderator' | 'member';

export interface ChannelMember {
  /** Membership row id. */
  id: string;
  userId: string;
  role: ChannelRole;
}

export interface Channel {
  id: string;
  name: string;
  type: ChannelType;
  workspaceId: string | null;
  /** The creator cannot be removed from the member list. */
  createdBy: string;
  createdAt: string;
  updatedAt: string;
  members: ChannelMember[];
}

export interface ReplyToMetadata {
  id: string;
  senderId: string;
  content: string;
  createdAt: string;
}

export interface ForwardedMetadata {
  channelId: string;
  messageId: string;
  senderId?: string;
  senderName?: string;
}

export type CallKind = 'audio' | 'video';
export type CallStatus = 'declined' | 'unavailable' | 'ended' | 'missed';

export interface CallMetadata {
  meetingId: string;
  kind: CallKind;
  status: CallStatus;
}

export interface MessageMetadata {
  replyTo?: ReplyToMetadata;
  forwarded?: ForwardedMetadata;
  meetingId?: string;
  kind?: CallKind;
  status?: CallStatus;
}

export interface MessageAttachment {
  /** Link row id. */
  id: string;
  fileId: string;
}

export interface Reaction {
  emoji: string;
  userId: string;
}

export interface Message {
  /** "local-" + a UUID for a copy queued while offline, until the server's copy arrives. */
  id: string;
  channelId: string;
  senderId: string;
  parentMessageId: string | null;
  /** Mentions are stored as "<@userId>"; empty for a message that only carries attachments. */
  content: string;
  /** "system", "call", or absent for an ordinary message. */
  type?: string | null;
  metadata: MessageMetadata | null;
  attachments: MessageAttachment[];
  reactions: Reaction[];
  _count?: { replies: number };
  threadParticipants?: Array<{ userId: string }>;
  threadParticipantIds?: string[];
  pinnedAt?: string | null;
  editedAt?: string | null;
  deletedAt?: string | null;
  createdAt: string;
  updatedAt: string;
  /** The client id the message was sent with; the server answers a repeated one with the stored message. */
  clientMessageId?: string | null;
  /** Local only: a copy queued while offline. */
  pending?: boolean;
  /** Local only: written offline and refused for good by the server; offered for retry or discard. */
  notSent?: boolean;
}

export interface LinkPreviewRecord {
  url: string;
  title: string | null;
  description: string | null;
  siteName: string | null;
  domain: string | null;
  imageUrl: string | null;
}

export interface ThreadParticipants {
  userIds: string[];
}

/** The answer of a reaction toggle. */
export interface MessageReactions {
  id: string;
  channelId: string;
  reactions: Reaction[];
}

/** What a send carries; absent values are left out of the request. */
export interface SendMessageInput {
  channelId: string;
  content: string;
  attachmentIds?: string[];
  parentMessageId?: string | null;
  replyToMessageId?: string | null;
  /** A UUID made once per message by the client, kept across retries so a repeated send is stored once. */
  clientMessageId?: string;
}
