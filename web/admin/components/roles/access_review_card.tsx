// The access review: members whose role grants any administrative permission, five a page.
import { useMemo } from 'react';
import { Badge, Card } from '@zentrova-one/ui';
import { ListPage, formatCalendarDate, type ListColumn } from '@zentrova-one/kit';
import { useMembers, useRoles } from '../../../app/members';
import { useUsers } from '../../../app/query';
import { usePermissionCatalogue } from '../../queries';
import { privilegedMembers } from '../../lib/role_editor';
import { roleLabel } from '../../lib/roles';
import type { Member } from '../../types';

export const ACCESS_REVIEW_TEXT = {
  title: 'Access review — members with administrative roles',
  member: 'Member',
  role: 'Role',
  category: 'Category',
  joined: 'Joined',
  empty: 'No privileged members',
};

export function AccessReviewCard() {
  const members = useMembers();
  const roles = useRoles();
  const catalogue = usePermissionCatalogue();
  const listed = useMemo(() => privilegedMembers(members.data ?? [], roles.data ?? [], catalogue.data ?? []), [members.data, roles.data, catalogue.data]);
  const users = useUsers(listed.map((m) => m.userId));
  const names = new Map((users.data ?? []).map((u) => [u.id, [u.firstName, u.lastName].filter(Boolean).join(' ') || u.email]));
  const columns: ListColumn<Member>[] = [
    { key: 'member', header: ACCESS_REVIEW_TEXT.member, cell: (m) => names.get(m.userId) ?? m.userId.slice(0, 8) },
    { key: 'role', header: ACCESS_REVIEW_TEXT.role, cell: (m) => roleLabel(m.role.name) },
    { key: 'category', header: ACCESS_REVIEW_TEXT.category, cell: (m) => m.role.roleCategory || '—' },
    { key: 'joined', header: ACCESS_REVIEW_TEXT.joined, cell: (m) => formatCalendarDate(m.createdAt.slice(0, 10)) },
  ];
  return (
    <Card className="p-4">
      <h2 className="mb-3 text-base font-semibold">
        {ACCESS_REVIEW_TEXT.title} <Badge variant="secondary">{listed.length}</Badge>
      </h2>
      <ListPage
        rows={listed}
        columns={columns}
        rowKey={(m) => m.id}
        label={ACCESS_REVIEW_TEXT.title}
        perPage={5}
        loading={members.isPending || roles.isPending || catalogue.isPending}
        empty={<p className="text-sm text-text-secondary">{ACCESS_REVIEW_TEXT.empty}</p>}
      />
    </Card>
  );
}
