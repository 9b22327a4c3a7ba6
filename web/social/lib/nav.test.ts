import { describe, expect, it } from 'vitest';
import { leavesOf, openConversationCount, shownTab, visibleNav } from './nav';
import { hasSocialPermission, navigationAllows, offersAction } from './rights';
import type { PostStatus } from '../types';

const ids = (permissions: string[]) => visibleNav(permissions).map((e) => (e.children ? `${e.id}[${e.children.map((c) => c.id).join(',')}]` : e.id));

describe('navigation', () => {
  it.each([
    [['social.post.create'], ['content[compose]'], 'compose'],
    [['social.post.*'], ['calendar', 'content[posts,compose,drafts,scheduled,published]', 'approvals'], 'calendar'],
    [['social.*'], ['overview', 'calendar', 'content[posts,compose,drafts,scheduled,published]', 'approvals', 'campaigns', 'ideas', 'inbox', 'brand', 'analytics', 'media', 'accounts'], 'overview'],
    [['*'], ['overview', 'calendar', 'content[posts,compose,drafts,scheduled,published]', 'approvals', 'campaigns', 'ideas', 'inbox', 'brand', 'analytics', 'media', 'accounts'], 'overview'],
    [['social.access'], [], null],
  ])('%j sees %j and lands on %s', (permissions, entries, landing) => {
    expect(ids(permissions)).toEqual(entries);
    expect(shownTab(visibleNav(permissions), 'overview')).toBe(landing);
  });

  it('keeps the chosen tab only while it is visible', () => {
    const nav = visibleNav(['social.post.view']);
    expect(shownTab(nav, 'drafts')).toBe('drafts');
    expect(shownTab(nav, 'media')).toBe('calendar');
    expect(leavesOf(nav).map((l) => l.id)).toEqual(['calendar', 'posts', 'drafts', 'scheduled', 'published', 'approvals']);
  });

  it('counts every conversation not resolved for the inbox badge', () => {
    const statuses = ['open', 'open', 'open', 'assigned', 'resolved', 'resolved'];
    expect(openConversationCount(statuses.map((status) => ({ status })))).toBe(4);
  });
});

describe('permission tests', () => {
  it.each([
    [['social.post.*'], 'social.post.view', false, true],
    [['social.*'], 'social.post.view', true, true],
    [['*'], 'social.media.upload', true, true],
    [['social.post.view'], 'social.post.view', true, true],
    [['social.post.view'], 'social.post.viewer', false, false],
    [['email.*'], 'social.post.view', false, false],
  ])('%j holding %s: buttons %s, navigation %s', (permissions, permission, narrow, wide) => {
    expect(hasSocialPermission(permissions, permission)).toBe(narrow);
    expect(navigationAllows(permissions, permission)).toBe(wide);
  });

  const ALL: PostStatus[] = ['draft', 'pending_approval', 'approved', 'changes_requested', 'rejected', 'scheduled', 'publishing', 'published', 'partially_failed', 'failed', 'cancelled'];
  it.each([
    ['edit', ['draft', 'pending_approval', 'approved', 'changes_requested', 'rejected', 'scheduled', 'partially_failed', 'failed']],
    ['submit', ['draft', 'changes_requested', 'rejected']],
    ['schedule', ['draft', 'approved', 'scheduled']],
    ['publish', ['approved', 'scheduled', 'partially_failed', 'failed']],
    ['cancel', ['scheduled', 'publishing']],
    ['delete', ALL.filter((s) => s !== 'publishing')],
  ] as const)('offers %s from %j', (action, from) => {
    expect(ALL.filter((s) => offersAction(['social.*'], s, action))).toEqual(from);
    expect(ALL.filter((s) => offersAction(['social.post.view'], s, action))).toEqual([]);
  });
});
