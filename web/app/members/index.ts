// The organisation's directory every feature reads (members, people, roles, workspaces, clients) and the member picker.
export { MemberPicker, MEMBER_PICKER_TEXT, type MemberPickerProps } from './member_picker';
export { filterMemberOptions, isExternalRoleName, type MemberOption } from './member_option';
export type { Client, DataScope, Member, Role, RoleCategory, Workspace } from './directory_records';
export { isExternalRole, roleLabel } from './directory_records';
export { getClients, getMembers, getRoles, getWorkspaces } from './directory_api';
export { directoryKeys } from './directory_keys';
export { useClients, useMembers, useRoles, useWorkspaces } from './directory_queries';
export { memberOptions } from './member_directory';
export { useMemberDirectory } from './use_member_directory';
export { usePeople } from './use_people';
