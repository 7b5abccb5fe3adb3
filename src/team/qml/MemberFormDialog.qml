pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Team

// "teamMemberForm": adds a person or changes a member's role; answers true
// once the backend took it.
AlertDialog {
    objectName: "memberFormDialog"
    maxWidth: 452
    content: body

    Component {
        id: body

        MemberForm {}
    }
}
