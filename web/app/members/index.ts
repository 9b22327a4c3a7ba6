// Organisation members as the create dialogs and the palette pick them (the directory itself is the admin feature's).
export { MemberPicker, MEMBER_PICKER_TEXT, type MemberPickerProps } from './member_picker';
export { filterMemberOptions, isExternalRoleName, type MemberOption } from './member_option';
