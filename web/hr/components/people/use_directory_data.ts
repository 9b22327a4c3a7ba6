// The directory's data: every employee, the organisation's members and their users, and the draft rows made from them.
import { useMemo } from 'react';
import { useMembers } from '../../../app/members';
import { useUsers } from '../../../app/query';
import type { User } from '../../../app/api';
import { useEmployees } from '../../queries';
import { draftRows, type DraftRow } from '../../lib/people/directory';
import type { Employee } from '../../types';

export interface DirectoryData {
  employees: Employee[];
  drafts: DraftRow[];
  users: ReadonlyMap<string, User>;
  loading: boolean;
  error: unknown;
  refetch: () => void;
}

export function useDirectoryData(): DirectoryData {
  const employees = useEmployees();
  const members = useMembers();
  const ids = useMemo(() => [...new Set([...(members.data ?? []).map((m) => m.userId), ...(employees.data ?? []).map((e) => e.userId).filter((v): v is string => Boolean(v))])], [members.data, employees.data]);
  const users = useUsers(ids);
  const userMap = useMemo(() => new Map((users.data ?? []).map((u) => [u.id, u])), [users.data]);
  const drafts = useMemo(() => draftRows(members.data ?? [], employees.data ?? [], users.data ?? []), [members.data, employees.data, users.data]);
  return {
    employees: employees.data ?? [],
    drafts,
    users: userMap,
    loading: employees.isPending,
    error: employees.error ?? members.error ?? null,
    refetch: () => {
      void employees.refetch();
      void members.refetch();
      void users.refetch();
    },
  };
}
