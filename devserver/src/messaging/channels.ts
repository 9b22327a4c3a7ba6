import type { App } from '../core/app.ts';
import { badRequest, type Ctx, forbidden, notFound } from '../core/http.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import { holds, RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import type { Channel } from './records.ts';
import { Fields } from '../core/validate.ts';

const CHANNEL_TYPES = ['public', 'private'] as const;
const MAX_MEMBERS = 500;

/** Whether the caller may read a channel: its members, and for public channels every unrestricted member of the organisation. */
export function canRead(app: App, channel: Channel, userId: string): boolean {
  const membership = app.store.memberships.of(channel.organisationId, userId);
  if (!membership) return false;
  if (channel.memberIds.includes(userId)) return true;
  return channel.type === 'public' && !RESTRICTED_CATEGORIES.includes(membership.roleCategory);
}

/** The channel's creator, its moderators and administrators of its organisation may change it. */
export function canManage(access: OrgAccess, channel: Channel): boolean {
  const id = access.user.id;
  return channel.createdBy === id || (channel.moderatorIds ?? []).includes(id) || holds(access.role, 'admin.channel.manage');
}

export function roleIn(channel: Channel, userId: string): 'owner' | 'moderator' | 'member' {
  if (channel.createdBy === userId) return 'owner';
  return (channel.moderatorIds ?? []).includes(userId) ? 'moderator' : 'member';
}

export function publicChannel(channel: Channel) {
  return {
    id: channel.id,
    name: channel.name,
    type: channel.type,
    workspaceId: channel.workspaceId ?? null,
    createdBy: channel.createdBy ?? channel.memberIds[0] ?? '',
    createdAt: channel.createdAt ?? null,
    updatedAt: channel.updatedAt ?? channel.createdAt ?? null,
    members: channel.memberIds.map((userId) => ({ id: `${channel.id.slice(0, 8)}-${userId}`, userId, role: roleIn(channel, userId) })),
  };
}

/** Rooms that hear about a channel: its room and, so that closed screens learn of it too, its members' user rooms (the organisation for public channels). */
export function channelAudience(channel: Channel): string[] {
  const rooms = [`channel:${channel.id}`, ...channel.memberIds.map((id) => `user:${id}`)];
  if (channel.type === 'public') rooms.push(`organisation:${channel.organisationId}`);
  return rooms;
}

/** The channel named by the path and the caller's access to its organisation; 404 for channels the caller cannot see. */
export async function channelAccess(app: App, ctx: Ctx, channelId: string): Promise<{ access: OrgAccess; channel: Channel }> {
  const caller = await authenticate(app, ctx);
  const channel = app.store.channels.get(channelId);
  if (!channel || !canRead(app, channel, caller.user.id)) throw notFound('Channel not found', 'CHANNEL_NOT_FOUND');
  return { access: organisationAccess(app, ctx, caller, channel.organisationId), channel };
}

/** Channels and their members: list, create (also direct), change, members, moderators, join and leave. */
export function registerChannelRoutes(router: Router, app: App): void {
  const { store } = app;

  /** Ids of members of the organisation among those given; anything else is a 400. */
  const memberIdsOf = (f: Fields, name: string, organisationId: string): string[] => {
    const ids = f.array(name, { max: MAX_MEMBERS });
    const unique = [...new Set(ids)];
    for (const id of unique) {
      if (typeof id !== 'string' || !store.memberships.of(organisationId, id)) {
        f.problem(`${name} must name members of the organisation`);
        return [];
      }
    }
    return unique as string[];
  };

  const announce = (channel: Channel, event: string, before?: Channel) => {
    const rooms = new Set(channelAudience(channel));
    for (const room of before ? channelAudience(before) : []) rooms.add(room);
    app.hub.toRooms([...rooms], event, { id: channel.id, channelId: channel.id, organisationId: channel.organisationId });
    // Whoever lost the right to read the channel stops hearing its room at once.
    const gone = event === 'channel.deleted';
    app.hub.evict(`channel:${channel.id}`, (userId) => !gone && canRead(app, channel, userId));
  };

  const manageable = async (ctx: Ctx) => {
    const { access, channel } = await channelAccess(app, ctx, ctx.params.channelId);
    if (!canManage(access, channel)) throw forbidden('Only the channel owner or a moderator can change this channel', 'INSUFFICIENT_PERMISSIONS');
    return { access, channel };
  };

  router.get('/channels', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    return store.channels
      .list((c) => c.organisationId === access.organisation.id && canRead(app, c, access.user.id) && (c.type !== 'direct' || c.memberIds.includes(access.user.id)))
      .map(publicChannel);
  });

  router.post('/channels', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.channel.create');
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 80 });
    const type = body.type ?? 'public';
    if (!CHANNEL_TYPES.includes(type as never)) f.problem('type must be one of the following values: public, private');
    const memberIds = body.memberIds === undefined ? [] : memberIdsOf(f, 'memberIds', access.organisation.id);
    const workspaceId = typeof body.workspaceId === 'string' ? body.workspaceId : null;
    f.check();
    const now = new Date().toISOString();
    const channel = store.channels.insert({
      organisationId: access.organisation.id, name, type: type as Channel['type'], memberIds: [access.user.id, ...memberIds.filter((id) => id !== access.user.id)],
      moderatorIds: [], workspaceId, createdBy: access.user.id, createdAt: now, updatedAt: now,
    });
    announce(channel, 'channel.created');
    ctx.res.statusCode = 201;
    return publicChannel(channel);
  });

  router.post('/channels/direct', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    const f = new Fields(await ctx.json());
    const others = memberIdsOf(f, 'memberIds', access.organisation.id).filter((id) => id !== access.user.id);
    if (others.length === 0) f.problem('memberIds must name at least one other member');
    f.check();
    const wanted = [access.user.id, ...others].sort();
    const same = store.channels.find((c) => c.organisationId === access.organisation.id && c.type === 'direct' &&
      c.memberIds.length === wanted.length && [...c.memberIds].sort().every((id, i) => id === wanted[i]));
    if (same) return publicChannel(same);
    const now = new Date().toISOString();
    const channel = store.channels.insert({
      organisationId: access.organisation.id, name: 'direct', type: 'direct', memberIds: [access.user.id, ...others],
      moderatorIds: [], workspaceId: null, createdBy: access.user.id, createdAt: now, updatedAt: now,
    });
    announce(channel, 'channel.created');
    ctx.res.statusCode = 201;
    return publicChannel(channel);
  });

  router.patch('/channels/:channelId', async (ctx) => {
    const { channel } = await manageable(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<Channel> = {};
    if ('name' in body) patch.name = f.text('name', { max: 80 });
    if ('type' in body) {
      if (channel.type === 'direct' || !CHANNEL_TYPES.includes(body.type as never)) f.problem('type must be one of the following values: public, private');
      else patch.type = body.type as Channel['type'];
    }
    f.check();
    const updated = store.channels.update(channel.id, { ...patch, updatedAt: new Date().toISOString() })!;
    announce(updated, 'channel.updated', channel);
    return publicChannel(updated);
  });

  const changeMembers = (replace: boolean) => async (ctx: Ctx) => {
    const { channel } = await manageable(ctx);
    if (channel.type === 'direct') throw badRequest('The members of a direct conversation cannot be changed', 'DIRECT_CHANNEL');
    const f = new Fields(await ctx.json());
    const ids = memberIdsOf(f, 'memberIds', channel.organisationId);
    f.check();
    const creator = channel.createdBy ?? channel.memberIds[0]!;
    const next = replace ? [creator, ...ids.filter((id) => id !== creator)] : [...new Set([...channel.memberIds, ...ids])];
    const updated = store.channels.update(channel.id, {
      memberIds: next, moderatorIds: (channel.moderatorIds ?? []).filter((id) => next.includes(id)), updatedAt: new Date().toISOString(),
    })!;
    announce(updated, 'channel.members_updated', channel);
    return publicChannel(updated);
  };
  router.put('/channels/:channelId/members', changeMembers(true));
  router.post('/channels/:channelId/members', changeMembers(false));

  router.delete('/channels/:channelId', async (ctx) => {
    const { channel } = await manageable(ctx);
    store.channels.remove(channel.id);
    for (const m of store.messages.list((m) => m.channelId === channel.id)) store.messages.remove(m.id);
    announce(channel, 'channel.deleted');
    return undefined;
  });

  router.post('/channels/:channelId/moderators', async (ctx) => {
    const { channel } = await manageable(ctx);
    const f = new Fields(await ctx.json());
    const userId = f.text('userId', { max: 64 });
    f.check();
    if (!channel.memberIds.includes(userId)) throw badRequest('A moderator must be a member of the channel', 'NOT_A_CHANNEL_MEMBER');
    const updated = store.channels.update(channel.id, { moderatorIds: [...new Set([...(channel.moderatorIds ?? []), userId])] })!;
    announce(updated, 'channel.members_updated');
    return publicChannel(updated);
  });

  router.delete('/channels/:channelId/moderators/:userId', async (ctx) => {
    const { channel } = await manageable(ctx);
    const updated = store.channels.update(channel.id, { moderatorIds: (channel.moderatorIds ?? []).filter((id) => id !== ctx.params.userId) })!;
    announce(updated, 'channel.members_updated');
    return publicChannel(updated);
  });

  router.post('/channels/:channelId/join', async (ctx) => {
    const { access, channel } = await channelAccess(app, ctx, ctx.params.channelId);
    if (channel.type !== 'public') throw forbidden('Only public channels can be joined', 'CHANNEL_NOT_PUBLIC');
    if (channel.memberIds.includes(access.user.id)) return publicChannel(channel);
    const updated = store.channels.update(channel.id, { memberIds: [...channel.memberIds, access.user.id], updatedAt: new Date().toISOString() })!;
    announce(updated, 'channel.members_updated');
    return publicChannel(updated);
  });

  router.post('/channels/:channelId/leave', async (ctx) => {
    const { access, channel } = await channelAccess(app, ctx, ctx.params.channelId);
    if (channel.createdBy === access.user.id) throw badRequest('The channel owner cannot leave the channel', 'CHANNEL_OWNER');
    const updated = store.channels.update(channel.id, {
      memberIds: channel.memberIds.filter((id) => id !== access.user.id),
      moderatorIds: (channel.moderatorIds ?? []).filter((id) => id !== access.user.id),
      updatedAt: new Date().toISOString(),
    })!;
    announce(updated, 'channel.members_updated', channel);
    return undefined;
  });
}
